#pragma once

#include "admin/TParamImpForm.h"
#include "support/ConnectedModule.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>

namespace zentrova::test {

// A JPEG of the given size, one colour, written where asked.
inline QString jpeg(const QString& path, int width, int height, Qt::GlobalColor colour = Qt::darkBlue)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    writeFile(path, {});
    EXPECT_TRUE(picture.save(path, "JPEG")) << path.toStdString();
    return path;
}

// The scale parameters screen of a data module logged in on a fresh
// database, on screen. Its file dialog is replaced by the answers of a
// script, which also notes where the dialog would have opened.
class ScaleParams : public ConnectedModule {
protected:
    void TearDown() override { form.reset(); }

    void open(const InstallSettings& settings = {})
    {
        form = std::make_unique<TParamImpForm>(*dm, settings);
        form->chooseLogo = [this](QWidget*, const QString& folder, const QString& proposedName) {
            asked.append({folder, proposedName});
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The row as the store gives it back.
    TParam stored()
    {
        bool trtok = false;
        TParam p = dm->GetParam(true, trtok);
        EXPECT_TRUE(trtok);
        return p;
    }

    void store(const QString& type, const QString& serial, const QString& date, const QString& logo = {})
    {
        TParam p;
        p.BAL_TYPE = type;
        p.BAL_SN = serial;
        p.BAL_DER_ETAL = date;
        p.LOGO_FILENAME = logo;
        ASSERT_TRUE(dm->UpdateParam(p, true)) << p.MSG.toStdString();
    }

    // What the preview shows: its picture's size, an empty size for none.
    QSize preview() const
    {
        const QPixmap p = form->ImageLogo->pixmap();
        return p.isNull() ? QSize() : p.size();
    }
    // The label as it reads, without the places it may break at.
    QString labelText() const { return form->LabelLogoFilename->text().remove(QChar(0x200B)); }

    struct Asked {
        QString folder;
        QString proposedName;
    };
    QList<Asked> asked;
    QStringList answers;
    std::unique_ptr<TParamImpForm> form;
};

} // namespace zentrova::test
