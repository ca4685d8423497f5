#include "web/WebPlatform.h"

#include <emscripten.h>

#include <fstream>
#include <string_view>
#include <vector>

namespace fl {

namespace {

// clang-format off
EM_JS(int, web_fullscreen, (), { return document.fullscreenElement ? 1 : 0; });
// clang-format on

// Browsers allow it only while a press is fresh; the game asks for it in the
// frame that handles the press, well within that.
// clang-format off
EM_JS(void, web_set_fullscreen, (int on), {
  const done = () => {};
  if (on && !document.fullscreenElement && document.documentElement.requestFullscreen)
    document.documentElement.requestFullscreen().then(done, done);
  if (!on && document.fullscreenElement) document.exitFullscreen().then(done, done);
});
// clang-format on

// clang-format off
EM_JS(int, web_open_tab, (const char* url),
      { return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(int, web_clipboard, (const char* text), {
  if (!navigator.clipboard) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
  return 1;
});
// clang-format on

// Shared as a file where the browser can share files, else downloaded.
// clang-format off
EM_JS(void, web_share,
      (const char* file, const char* name, const char* type, const char* subject, const char* text),
      {
        const bytes = FS.readFile(UTF8ToString(file));
        const mime = UTF8ToString(type) || "image/png";
        const picture = new File([bytes], UTF8ToString(name), {
          type:
            mime
        });
        const data = {files : [picture], title : UTF8ToString(subject), text : UTF8ToString(text)};
        const download = () => {
          const link = document.createElement("a");
          link.href = URL.createObjectURL(picture);
          link.download = picture.name;
          document.body.appendChild(link);
          link.click();
          link.remove();
          setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        };
        if (Module.onShare) Module.onShare(data);
        if (navigator.canShare && navigator.canShare(data))
          navigator.share(data).catch((e) => {
            if (e && e.name !== "AbortError") download();
          });
        else
          download();
      });
// clang-format on

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "/tmp/a.png" has its last slash at 4 and gives "a.png"; a path without a slash is already the
  // name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string percentDecoded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // In "a%20b" the escape at 1 becomes a space, and i moves to 3 so that the loop resumes at
    // "b". A percent sign with fewer than two characters after it, as in "50%", is copied
    // unchanged.
    if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool isFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return bool(f);
}

}  // namespace

bool WebPlatform::fullscreen() const {
  return web_fullscreen() != 0;
}

// The change is asynchronous, so fullscreen() can still report the old state right after this
// call.
void WebPlatform::setFullscreen(bool on) {
  web_set_fullscreen(on ? 1 : 0);
}

bool WebPlatform::setClipboardText(const std::string& text) {
  HeadlessPlatform::setClipboardText(text);
  // Nonzero means only that the browser has a clipboard object; a refused write is swallowed in
  // JavaScript.
  return web_clipboard(text.c_str()) != 0;
}

bool WebPlatform::launch(const std::string& url) {
  constexpr std::string_view kFile = "file://";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (url.rfind(kFile, 0) != 0) return web_open_tab(url.c_str()) != 0;
  const std::string path = percentDecoded(url.substr(kFile.size()));
  if (!isFile(path)) return false;
  web_share(path.c_str(), baseName(path).c_str(), "image/png", "", "");
  return true;
}

bool WebShareSheet::show(const ShareRequest& r) {
  if (!isFile(r.file)) return false;
  // The temporary name lives until the call returns, and JavaScript has copied every string by
  // then. An empty MIME type becomes image/png there.
  web_share(r.file.c_str(), baseName(r.file).c_str(), r.mimeType.c_str(), r.subject.c_str(),
            r.text.c_str());
  return true;
}

}  // namespace fl
