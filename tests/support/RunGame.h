// Runs the built game binary as a child process and reads back its report.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string out, err;  // with RunGameCapturing
};

// The binary whole-route runs use: an optimised build named by COACHWAY_SCENARIO_BINARY when
// set (CI drives the long routes at full speed), else the binary built with the tests.
inline std::string ScenarioBinary() {
    const char* optimised = std::getenv("COACHWAY_SCENARIO_BINARY");
    return optimised && *optimised ? optimised : COACHWAY_BINARY;
}

// Starts the binary (COACHWAY_BINARY unless named) with the arguments (no shell) and waits for
// it. With a report path, the report is read back when the file exists.
inline GameRun RunGame(std::vector<std::string> args, const std::string& reportPath = "",
                       const std::string& binary = COACHWAY_BINARY) {
    args.insert(args.begin(), binary);
    if (!reportPath.empty()) {
        args.push_back("--report");
        args.push_back(reportPath);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    GameRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (!reportPath.empty()) {
        std::ifstream in(reportPath);
        if (in) run.report = nlohmann::json::parse(in, nullptr, false);
    }
    return run;
}

// Like RunGame, with the child's standard output and error read back into `out` and `err`.
// A non-empty `environment` ("NAME=value" each) replaces the inherited one.
inline GameRun RunGameCapturing(std::vector<std::string> args, const std::string& scratchDir,
                                std::vector<std::string> environment = {}) {
    args.insert(args.begin(), COACHWAY_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = scratchDir + "/stdout.txt", errPath = scratchDir + "/stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    GameRun run;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

}  // namespace testing_support
