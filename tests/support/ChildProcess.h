#pragma once
// ChildProcess: runs a program in a process of its own and collects one of its output streams,
// for tests of what a whole program does (exit code, messages).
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

// Runs `args` (the program's path first) and waits for it; `stream` is STDOUT_FILENO or
// STDERR_FILENO. With `killAfter`, the program is sent SIGKILL that long after it was started
// (when it is still running); its output up to then is collected.
inline ProcessRun RunProcess(std::vector<std::string> args, int stream,
                             std::optional<std::chrono::microseconds> killAfter = std::nullopt) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], stream);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    kill(pid, SIGKILL);  // not yet waited for, so the id is still this child's even if it ended
  }
  ProcessRun run;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace lf
