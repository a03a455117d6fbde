// What the examinee program says when a question's picture or sound is not in its folder.
#pragma once

#include "examinee/AnswerRules.h"

#include <QString>

namespace Examinee {

// The message for a missing picture; each step that shows a question has its own, and the
// forward step names the picture.
QString missingPictureMessage(ShowStep step, const QString &pictureName);
// The message for a missing sound or film file, per step.
QString missingMediaMessage(ShowStep step);

} // namespace Examinee
