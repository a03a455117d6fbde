// The calls that lay out a printed sheet in a word processor; whatever formats the sheet takes them.
#include "sheets/WordProcessor.h"

WordProcessor::~WordProcessor() = default;
