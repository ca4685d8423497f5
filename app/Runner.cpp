/*
 * Turns a command line into an exit status: parsing or set-up may end the run early with its own
 * code, else the driver's loop supplies it.
 */
#include "app/Runner.h"

#include "app/Drivers.h"
#include "app/Session.h"

namespace fl::app {

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options opts;
  if (auto code = parseOptions(argc, argv, opts, out, err)) return *code;
  Session session(opts, driverFor(opts), out, err);
  if (auto code = prepare(session)) return *code;
  return session.driver.loop(session);
}

}  // namespace fl::app
