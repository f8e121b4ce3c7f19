// zt_rc: the resource compiler.
//   zt_rc [-I dir]... -o out.res [--embed out.cpp] [--depfile out.d] script.rc
// Writes the script's resources as a 16-bit .RES image and, with --embed,
// as a C++ source that links them into a program.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "script_parser.h"

namespace {

// Paths for embed and depfile stay empty unless their options are given, and main takes an empty
// path to mean that the file is not wanted.
struct Options {
  std::vector<std::filesystem::path> includeDirs;
  std::filesystem::path script, output, embed, depfile;
};

void Usage() {
  std::cerr
      << "usage: zt_rc [-I dir]... -o out.res [--embed out.cpp] [--depfile out.d] script.rc\n";
}

// Fills options from left to right and returns false on a missing value, an unknown option, an
// empty argument or a second script name. The script and -o are required; the rest may be absent.
bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it.
    auto value = [&](std::filesystem::path& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    // The exact "-I" has to be tested before the prefix form below, which would otherwise take it
    // as an empty directory. "-Ires" goes to the second branch and yields "res".
    if (arg == "-I") {
      std::filesystem::path dir;
      if (!value(dir)) return false;
      options.includeDirs.push_back(dir);
    } else if (arg.rfind("-I", 0) == 0) {
      options.includeDirs.emplace_back(arg.substr(2));
    } else if (arg == "-o") {
      if (!value(options.output)) return false;
    } else if (arg == "--embed") {
      if (!value(options.embed)) return false;
    } else if (arg == "--depfile") {
      if (!value(options.depfile)) return false;
    } else if (!arg.empty() && arg[0] != '-' && options.script.empty()) {
      options.script = arg;
    } else {
      return false;
    }
  }
  return !options.script.empty() && !options.output.empty();
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps newline translation from altering the bytes of the image.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string EscapeForMake(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#') escaped += '\\';
    if (c == '$') escaped += '$';
    escaped += c;
  }
  return escaped;
}

// Builds an identifier part from the file name without its last extension: "my-app.res.cpp" gives
// "my_app_res".
std::string SymbolSuffix(const std::filesystem::path& output) {
  std::string stem = output.stem().string();
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return stem;
}

}  // namespace

// Exits with 2 for a bad command line and with 1 when compiling or writing fails. The depfile
// comes last, so it is written only after the outputs before it succeeded.
int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    Usage();
    return 2;
  }
  zt::rc::CompileResult result;
  try {
    result = zt::rc::CompileScript(options.script, options.includeDirs);
  } catch (const zt::rc::CompileError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  std::vector<uint8_t> image = zt::rc::WriteResImage(result.resources);
  if (!WriteFile(options.output, std::string(image.begin(), image.end()))) {
    std::cerr << "zt_rc: cannot write " << options.output.string() << "\n";
    return 1;
  }
  if (!options.embed.empty() &&
      !WriteFile(options.embed, zt::rc::WriteEmbeddingSource(image, SymbolSuffix(options.embed),
                                                             options.script.filename().string()))) {
    std::cerr << "zt_rc: cannot write " << options.embed.string() << "\n";
    return 1;
  }
  if (!options.depfile.empty()) {
    // The target keeps the spelling given to -o, because make matches targets by name, while the
    // dependencies are made absolute.
    std::string deps = EscapeForMake(options.output.string()) + ":";
    for (const auto& dep : result.dependencies)
      deps += " \\\n  " + EscapeForMake(std::filesystem::absolute(dep).string());
    if (!WriteFile(options.depfile, deps + "\n")) {
      std::cerr << "zt_rc: cannot write " << options.depfile.string() << "\n";
      return 1;
    }
  }
  return 0;
}
