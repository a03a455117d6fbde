// A test short of answers: "speichern" with no surname queued. Not a test of its own: test_examinee
// runs it and expects it to fail at once, naming the surname prompt, instead of asking for ever.
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/ExamineeWindow.h"

#include <QPushButton>
#include <QTest>

class ShortOfAnswers : public QObject
{
    Q_OBJECT

private slots:
    void saveWithoutSurname()
    {
        ExamineeFixture::Run run;
        run.open(ExamineeFixture::makeTest(1));
        QTest::mouseClick(run.examineeWindow().nextButton, Qt::LeftButton);
        QTest::mouseClick(run.examineeWindow().saveButton, Qt::LeftButton);
    }
};

QTEST_MAIN(ShortOfAnswers)
#include "short_of_answers.moc"
