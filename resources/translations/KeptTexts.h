// Catalogue entries that no code looks up. lupdate reads this file (it is never compiled), so the
// lupdate target keeps them.
QT_TRANSLATE_NOOP("BaseAPI", "Choose File")
QT_TRANSLATE_NOOP("BaseAPI", "Open Config")
QT_TRANSLATE_NOOP("Scoutline", "you need pick one")
