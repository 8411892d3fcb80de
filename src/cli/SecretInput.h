#pragma once
// Passwords given as "-" come from standard input, one line each, so that they stay out of the
// argument list that every user of the machine can see.
#include <iosfwd>
#include <string>
#include <string_view>

namespace lumenor::cli {

class SecretInput {
public:
    // terminal: a person types at the terminal: each line is asked for on prompts, typed without
    // echo, and a new password is typed twice since nobody sees what was typed.
    SecretInput(std::istream& in, std::ostream& prompts, bool terminal);

    // One line without its line end (LF or CR LF) for the password called name. False with error
    // set when the input ends (or Ctrl+C is pressed) first, or the two entries of a new one differ.
    bool Read(std::string_view name, bool newPassword, std::string& line, std::string& error);

private:
    bool ReadLine(std::string_view prompt, std::string& line);

    std::istream& in_;
    std::ostream& prompts_;
    bool terminal_;
    bool interrupted_ = false;  // Ctrl+C at a prompt
};

}  // namespace lumenor::cli
