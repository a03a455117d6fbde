// Feeds any bytes to the GIFT reader.
#include "tests/fuzz/QuizFuzzCheck.h"

#include <QByteArray>
#include <cstdint>

// Input the reader rejects passes; an accepted quiz must survive checkImportedQuiz, which aborts
// on a mismatch.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the fuzzer's buffer without copying, so bytes must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkImportedQuiz(QuizExchange::importQuiz(bytes, QuizExchange::Format::Gift, true));
    return 0;
}
