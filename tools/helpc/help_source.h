// The help source: a small markup of our own, compiled into a help file
// and into the Markdown user's guide.
//
//   % Title of the help file          (once, first)
//   == 200 Getting started            (a topic: its context and title;
//                                      the first topic is the contents)
//   keywords: strip; ruler            (the topic's keywords, optional)
//   ## A heading
//   - a bulleted item
//   A paragraph, its lines joined until an empty line, with **bold**,
//   *italic* and [jumps](300) to other topics' contexts.
//   // a comment line
#pragma once

#include <string>
#include <vector>

#include "help_format.h"

namespace help {

// Parses the source; on failure `errors` holds "line N: what" entries.
bool ParseSource(const std::string& source, File& out, std::vector<std::string>& errors);
// The user's guide in Markdown: the same topics, headings, lists and
// jumps (as links to the topics' anchors).
std::string MarkdownOf(const File& file);

}  // namespace help
