#pragma once
// Runs the real `quillimar` binary (or a shell line around it) and collects
// its exit status and output.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scripted {

struct RunResult {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out, err;
};

// Single-quotes `s` for the shell.
inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `shellLine` with its output captured in files under `dir`.
inline RunResult runShell(const std::string& shellLine, const std::filesystem::path& dir) {
    const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
    std::string line = "(";
    line += shellLine;
    line += ") >";
    line += quoted(out.string());
    line += " 2>";
    line += quoted(err.string());
    const int raw = std::system(line.c_str());
    RunResult r;
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// `env` is put before the binary (e.g. "env -u DISPLAY").
inline RunResult runQuillimar(const std::vector<std::string>& args, const std::filesystem::path& dir,
                              const std::string& env = "") {
    std::string line = env.empty() ? "" : env + " ";
    line += quoted(QUILLIMAR_BINARY);
    for (const auto& a : args) {
        line += ' ';
        line += quoted(a);
    }
    return runShell(line, dir);
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace scripted
