/*
 * Hands argv and the standard streams to runCommandLine, whose result becomes the exit status.
 */
#include <iostream>

#include "app/Runner.h"

int main(int argc, char** argv) {
  return fl::app::runCommandLine(argc, argv, std::cout, std::cerr);
}
