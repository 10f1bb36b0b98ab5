#pragma once
// The chat log: every shown chat line appended to a text file with its time
// stamp, one line per record.
#include <cstddef>
#include <string>
#include <string_view>

#include "support/text/date_pattern.h"

namespace mv {

constexpr std::string_view kDefaultTimeStampPattern = "yyyy.mm.dd hh:nn:ss";

// The time stamp, a blank, the line and CR LF. The line is UTF-8 and already
// free of control characters, so one record is one line of the file.
std::string ChatLogRecord(std::string_view pattern, const DateTimeParts& when, std::string_view line);

// However long a chat runs (a peer can send lines as fast as it likes), the
// log stays within this; past it the oldest half is cut off, at a line's start.
constexpr std::size_t kChatLogMostBytes = 4u << 20;

// Appends the record to the file (created when missing), holding the file's
// lock so records of two writers never mix. Empty on success, else what failed.
std::string AppendToChatLog(const std::string& fileName, std::string_view record,
                            std::size_t mostBytes = kChatLogMostBytes);

}  // namespace mv
