#pragma once
// Qt's own texts (message boxes' buttons, the file dialogs) in the game's
// language: the translations named by the current language section's "Locale".
namespace mv {

// Loads Qt's translations for the current language in place of the ones loaded
// before; a language without a "Locale", or one Qt has no translations for,
// gets Qt's own English texts. Run at start and after every language switch.
void ApplyQtTranslations();

}  // namespace mv
