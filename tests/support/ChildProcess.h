#pragma once
// ChildProcess: runs a program in a process of its own and collects one of its output streams,
// for tests of what a whole program does (exit code, messages), or of one that is killed while
// it works.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lf {

struct ProcessRun {
  int exitCode = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string output;  // of the stream asked for
};

// A program left running, its `stream` (STDOUT_FILENO or STDERR_FILENO) piped to the test.
// The destructor kills (SIGKILL) and reaps it when the test did not.
class RunningProcess {
 public:
  // `args`: the program's path first.
  RunningProcess(std::vector<std::string> args, int stream) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeFds[1], stream);
      close(pipeFds[0]);
      close(pipeFds[1]);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipeFds[1]);
    output_ = pipeFds[0];
  }
  ~RunningProcess() {
    if (pid_ > 0) Kill(SIGKILL);
    if (output_ >= 0) close(output_);
  }
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  // The next line of output without its newline; false at the end of the stream.
  bool ReadLine(std::string& line) {
    line.clear();
    char c;
    while (output_ >= 0 && read(output_, &c, 1) == 1) {
      if (c == '\n') return true;
      line += c;
    }
    return !line.empty();
  }
  // The rest of the output, up to the end of the stream.
  std::string ReadAll() {
    std::string text;
    char buffer[512];
    ssize_t n;
    while (output_ >= 0 && (n = read(output_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
  }
  // Not yet waited for, so the id is still this child's even if it ended.
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }
  // Sends `signal` and waits for the end.
  ProcessRun Kill(int signal) {
    Signal(signal);
    return Wait();
  }
  ProcessRun Wait() {
    ProcessRun run;
    if (pid_ <= 0) return run;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

// Runs `args` (the program's path first) and waits for it; `stream` is STDOUT_FILENO or
// STDERR_FILENO. With `killAfter`, the program is sent SIGKILL that long after it was started
// (when it is still running); its output up to then is collected.
inline ProcessRun RunProcess(std::vector<std::string> args, int stream,
                             std::optional<std::chrono::microseconds> killAfter = std::nullopt) {
  RunningProcess process(std::move(args), stream);
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    process.Signal(SIGKILL);
  }
  std::string output = process.ReadAll();
  ProcessRun run = process.Wait();
  run.output = std::move(output);
  return run;
}

}  // namespace lf
