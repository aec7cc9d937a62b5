// A token of the text layout.
#include "media/TextToken.h"

TextToken::TextToken(Kind kind) : m_kind(kind) {}

TextToken::~TextToken() = default;
