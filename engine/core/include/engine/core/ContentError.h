/*
 * Joins the parts of a content error into one message for what(), and keeps them separately for
 * handlers that need them.
 */
#pragma once
// A content mistake found at load: names the file, the object and the field.
#include <stdexcept>
#include <string>

namespace fl {

class ContentError : public std::runtime_error {
 public:
  // The base is built first, so compose() reads the strings before they are moved into the
  // members.
  ContentError(std::string file, std::string object, std::string field, const std::string& message)
      : std::runtime_error(compose(file, object, field, message)),
        file_(std::move(file)),
        object_(std::move(object)),
        field_(std::move(field)) {}

  const std::string& file() const { return file_; }
  const std::string& object() const { return object_; }
  const std::string& field() const { return field_; }

 private:
  // Empty parts are left out: "a.json", no object, field "speed" gives "a.json: field 'speed': "
  // and the message.
  static std::string compose(const std::string& file, const std::string& object,
                             const std::string& field, const std::string& message) {
    std::string s = file.empty() ? std::string("content") : file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    return s + ": " + message;
  }
  std::string file_, object_, field_;
};

}  // namespace fl
