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
//   ![The strip](HelpStrip)           (a picture with its caption, on a
//                                      line of its own)
//   // a comment line
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "help_format.h"

namespace help {

// Finds the picture of a name; false with the reason in `error`.
using PictureLoader =
    std::function<bool(const std::string& name, Picture& picture, std::string& error)>;

// Parses the source; on failure `errors` holds "line N: what" entries.
// Pictures come from `pictures` (without it, a picture is an error).
bool ParseSource(const std::string& source, File& out, std::vector<std::string>& errors,
                 const PictureLoader& pictures = {});
// The user's guide in Markdown: the same topics, headings, lists, jumps
// (as links to the topics' anchors) and pictures (as images in the
// folder `pictureFolder` beside the guide, one PNG file per picture,
// named by PictureFileName).
std::string MarkdownOf(const File& file, const std::string& pictureFolder = "user-guide");
std::string PictureFileName(const Picture& picture);

}  // namespace help
