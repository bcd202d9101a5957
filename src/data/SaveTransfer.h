#pragma once
// A save carried out of the game and back: export writes the whole save store as one JSON object
// (key -> value, as --dump-save prints it); import reads such a file, checks every key and value
// against the save table (SaveTable) and only then replaces the store's contents with it, in one
// commit. A file that fails any check changes nothing; the message names the first bad key in
// the file's order.

#include <string>
#include <string_view>

namespace engine {
class PrefsStore;
}

namespace reef {

/// Writes `store` to `path` (through a temporary file beside it, so a failed write leaves no
/// half file). Empty on success, else why not.
std::string ExportSave(const engine::PrefsStore& store, const std::string& path);

/// Checks the save at `path` and, when every key passes, makes `store` hold exactly its values.
/// Empty on success, else why not (the store untouched).
std::string ImportSave(engine::PrefsStore& store, const std::string& path);

/// ImportSave with the file's content given as `text`; `path` only names it in the message.
std::string ImportSaveText(engine::PrefsStore& store, std::string_view text, const std::string& path);

}  // namespace reef
