#pragma once
// The Add Airport dialog's state: the code typed, the airports.dat codes it
// begins, which of them is selected, and when OK may close the dialog.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

inline constexpr const char* UnknownIcaoMessage = "ICAO Code doesn't exist";

class AddAirportCodes
{
public:
    // The airports.dat lines searched (nullopt: the file is missing), read
    // once each time the dialog opens.
    void setAirportLines(std::optional<std::vector<std::string>> lines)
    {
        airportLines_ = std::move(lines);
    }

    const std::string& code() const { return code_; }
    const std::vector<std::string>& matches() const { return matches_; }
    int selected() const { return selected_; }

    // The code edit changed: the matches are listed anew, none selected.
    // Returns the message to show when airports.dat is missing.
    std::optional<std::string> setCode(std::string code);

    // A click on a match puts it into the edit (listing the matches of the
    // whole code) and selects the first of them. Out of range does nothing.
    std::optional<std::string> pick(int index);

    // OK takes the code listed: the one spelled exactly as the edit, else the
    // only code listed (held once or more), which then becomes the code as
    // airports.dat spells it. Otherwise the message to show.
    std::optional<std::string> accept();

private:
    std::optional<std::vector<std::string>> airportLines_;
    std::string code_ = "ICAO code";
    std::vector<std::string> matches_;
    int selected_ = -1;
};

} // namespace procedures
