// What went wrong while loading content: each problem names its file, the JSON pointer of the
// offending value and what is wrong there. Loaders collect every problem they find into one
// ProblemList and fail as a whole when it is not empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sky::platform {

struct LoadProblem {
    // As the content source shows it ("content/scenes/Level.json").
    std::string file;
    // RFC 6901 pointer into the file ("/entities/0/components/1/fields/hand"); "/" is the whole file.
    std::string pointer;
    std::string message;

    // "FILE: /json/pointer: message"
    [[nodiscard]] std::string Line() const;
    friend bool operator==(const LoadProblem&, const LoadProblem&) = default;
};

class ProblemList {
public:
    // How many problems are kept; beyond it they are only counted, so that a file of a million
    // broken entries cannot fill the memory with messages.
    static constexpr std::size_t MaxKept = 200;

    void Add(std::string file, std::string pointer, std::string message);
    void Append(const ProblemList& other);

    [[nodiscard]] bool Empty() const { return count_ == 0; }
    // Every problem found, the ones not kept included.
    [[nodiscard]] std::size_t Count() const { return count_; }
    [[nodiscard]] const std::vector<LoadProblem>& Kept() const { return kept_; }
    // One line per kept problem, then "... and N more problems" when some were dropped.
    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] std::string Text() const;

private:
    std::vector<LoadProblem> kept_;
    std::size_t count_ = 0;
};

// "\"text\"": how messages quote names, paths and values.
[[nodiscard]] std::string Quoted(std::string_view text);

} // namespace sky::platform
