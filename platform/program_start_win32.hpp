#pragma once

#include <optional>
#include <string>
#include <vector>

// What the program was started with, in the ANSI code page that the 8-bit calls and the core take. The
// system hands a program its 8-bit arguments and its own file name converted by best fit ("Łódź" as
// "Lódz"), which may name another folder: here they are read in their wide form and converted exactly,
// and each one the code page cannot hold is told apart.
namespace bnx {

struct ProgramStart {
  // A text the code page cannot hold: its 8-bit form with "?" for each character it lacks (a path that
  // names no file), and its wide form.
  struct Unheld {
    std::string marked;
    std::wstring wide;
  };

  std::vector<std::string> arguments;  // after the program's name, each exactly or marked
  std::string programFolder;           // the folder of this program's file, exactly or marked
  // The arguments the code page cannot hold; for an option written "--name=VALUE" or "/name=VALUE",
  // its value alone.
  std::vector<Unheld> unheldArguments;
  std::optional<std::wstring> unheldProgramFolder;
};

// This process's: its command line split as the C runtime splits it for main().
ProgramStart ReadProgramStart();

}  // namespace bnx
