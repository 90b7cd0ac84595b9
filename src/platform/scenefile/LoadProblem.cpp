/*
 * Gathers load problems and turns them into text. Add counts each problem but stores only the
 * first MaxKept, and Lines and Text report the rest as a number.
 */
#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

std::string LoadProblem::Line() const {
    return file + ": " + pointer + ": " + message;
}

void ProblemList::Add(std::string file, std::string pointer, std::string message) {
    ++count_;
    if (kept_.size() < MaxKept) {
        kept_.push_back({std::move(file), pointer.empty() ? "/" : std::move(pointer), std::move(message)});
    }
}

// Stored problems go through Add, so this list's own cap applies to them too. With 250 found and
// 200 kept in the other list, Add raises the count by 200 and the last line by the remaining 50.
void ProblemList::Append(const ProblemList& other) {
    for (const LoadProblem& problem : other.kept_) {
        Add(problem.file, problem.pointer, problem.message);
    }
    // Those the other list only counted stay counted.
    count_ += other.count_ - other.kept_.size();
}

std::vector<std::string> ProblemList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(kept_.size() + 1);
    for (const LoadProblem& problem : kept_) {
        lines.push_back(problem.Line());
    }
    if (count_ > kept_.size()) {
        lines.push_back("... and " + std::to_string(count_ - kept_.size()) + " more problems");
    }
    return lines;
}

std::string ProblemList::Text() const {
    std::string text;
    for (const std::string& line : Lines()) {
        text += line + "\n";
    }
    return text;
}

} // namespace sky::platform
