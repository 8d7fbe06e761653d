/*
 * Runs a Python SMTP server as a child process and talks to it through one folder. The constructor
 * passes the options as arguments and environment, then returns once the child has written the
 * file "port", so the port is known as soon as the object exists. Received messages are read back
 * from the same folder, and the destructor ends the child.
 */
#pragma once
// The test SMTP server (smtp_server.py) on 127.0.0.1, started for one test
// and stopped with it, and what it received.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// What the server refuses or requires.
struct TTestSmtpOptions {
  std::vector<std::string> Rejected;  // recipients the server refuses
  std::string Login;                  // a login the server requires, with Password
  std::string Password;
  bool Tls = false;                   // offer STARTTLS with an untrusted certificate
};

class TTestSmtpServer {
public:
  // Writes what it receives under Folder; waits until it listens.
  explicit TTestSmtpServer(const std::filesystem::path& Folder, const TTestSmtpOptions& Options = {})
      : FFolder(Folder) {
    std::filesystem::create_directories(Folder);
    std::vector<std::string> Args = {"/usr/bin/python3", SMTP_TEST_SERVER, Folder.string()};
    for (const std::string& Address : Options.Rejected) Args.insert(Args.end(), {"--reject", Address});
    if (!Options.Login.empty()) Args.insert(Args.end(), {"--login", Options.Login});
    if (Options.Tls) Args.push_back("--tls");
    std::vector<std::string> Env;
    for (char** E = environ; *E; ++E) Env.emplace_back(*E);
    // The password goes through the environment, while the login is a plain argument.
    Env.push_back("KELVARIN_TEST_SMTP_PASSWORD=" + Options.Password);

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    const std::string Log = (Folder / "server.log").string();
    posix_spawn_file_actions_addopen(&Actions, 1, Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&Actions, 1, 2);
    // Both pointer arrays are temporaries that live until the call returns, which is as long as
    // posix_spawn needs them.
    const int Error = posix_spawn(&FPid, Args[0].c_str(), &Actions, nullptr,
                                  Pointers(Args).data(), Pointers(Env).data());
    posix_spawn_file_actions_destroy(&Actions);
    if (Error) throw std::runtime_error("the test SMTP server does not start");

    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(Folder / "port")) {
      int Status = 0;
      // A child that ended early is reaped here, and zeroing FPid keeps Stop from signalling a
      // process number that is no longer ours.
      if (::waitpid(FPid, &Status, WNOHANG) == FPid) {
        FPid = 0;
        throw std::runtime_error("the test SMTP server stopped: " + Read(Folder / "server.log"));
      }
      if (std::chrono::steady_clock::now() > Deadline) {
        // No destructor runs for a constructor that throws, so the child has to be ended here.
        Stop();
        throw std::runtime_error("the test SMTP server does not listen");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    FPort = std::stoi(Read(Folder / "port"));
  }

  ~TTestSmtpServer() { Stop(); }
  TTestSmtpServer(const TTestSmtpServer&) = delete;
  TTestSmtpServer& operator=(const TTestSmtpServer&) = delete;

  int Port() const { return FPort; }

  // The folders of the messages received, in the order they came.
  std::vector<std::filesystem::path> Messages() const {
    std::vector<std::filesystem::path> Found;
    // Counting ends at the first missing number: with message-1 and message-3 present only the
    // first is found.
    for (int N = 1; std::filesystem::exists(FFolder / ("message-" + std::to_string(N))); ++N)
      Found.push_back(FFolder / ("message-" + std::to_string(N)));
    return Found;
  }

  static std::string Read(const std::filesystem::path& File) {
    std::ifstream In(File, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
  }

private:
  // The result points into the strings of Texts, which must stay alive and unchanged while it is
  // used. The closing null marks the end, as argv and envp require.
  static std::vector<char*> Pointers(std::vector<std::string>& Texts) {
    std::vector<char*> Result;
    for (std::string& Text : Texts) Result.push_back(Text.data());
    Result.push_back(nullptr);
    return Result;
  }

  void Stop() {
    // Makes a second call harmless, since FPid is zero once the child has been waited for.
    if (FPid <= 0) return;
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
    FPid = 0;
  }

  std::filesystem::path FFolder;
  pid_t FPid = 0;
  int FPort = 0;
};
