#include "PdfStamp.h"

#include "Xmp.h"
#include "platform/app/LateLibrary.h"

#include <QFile>
#include <QIODevice>
#include <qpdf/qpdf-c.h>
#include <stdexcept>

namespace report {

namespace {

// libqpdf is opened at the first PDF written, not when the plug-in loads.
#define R206_QPDF_FUNCTIONS(X) \
    X(qpdf_cleanup) \
    X(qpdf_get_buffer) \
    X(qpdf_get_buffer_length) \
    X(qpdf_get_error) \
    X(qpdf_get_error_full_text) \
    X(qpdf_get_root) \
    X(qpdf_get_trailer) \
    X(qpdf_has_error) \
    X(qpdf_init) \
    X(qpdf_init_write_memory) \
    X(qpdf_make_indirect_object) \
    X(qpdf_oh_append_item) \
    X(qpdf_oh_get_dict) \
    X(qpdf_oh_new_array) \
    X(qpdf_oh_new_dictionary) \
    X(qpdf_oh_new_name) \
    X(qpdf_oh_new_stream) \
    X(qpdf_oh_new_unicode_string) \
    X(qpdf_oh_new_integer) \
    X(qpdf_oh_new_null) \
    X(qpdf_oh_remove_key) \
    X(qpdf_oh_replace_key) \
    X(qpdf_oh_replace_stream_data) \
    X(qpdf_read_memory) \
    X(qpdf_set_compress_streams) \
    X(qpdf_set_decode_level) \
    X(qpdf_set_minimum_pdf_version) \
    X(qpdf_set_object_stream_mode) \
    X(qpdf_set_stream_data_mode) \
    X(qpdf_set_suppress_warnings) \
    X(qpdf_silence_errors) \
    X(qpdf_write)
R206_LATE_FUNCTIONS(QpdfApi, qpdf, QStringLiteral(R206_QPDF_LIBRARY), R206_QPDF_FUNCTIONS)

class Session
{
public:
    Session() : m_data(qpdf().qpdf_init())
    {
        qpdf().qpdf_silence_errors(m_data);
        qpdf().qpdf_set_suppress_warnings(m_data, QPDF_TRUE);
    }
    ~Session() { qpdf().qpdf_cleanup(&m_data); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    qpdf_data data() const { return m_data; }

    // Throws the pending error, if any, naming what was being done.
    void check(const char *doing) const
    {
        if (!qpdf().qpdf_has_error(m_data))
            return;
        const char *text = qpdf().qpdf_get_error_full_text(m_data, qpdf().qpdf_get_error(m_data));
        throw std::runtime_error(std::string("PDF: cannot ") + doing + ": " + (text ? text : "unknown error"));
    }

    qpdf_oh text(const QString &value) const
    {
        return qpdf().qpdf_oh_new_unicode_string(m_data, value.toUtf8().constData());
    }
    qpdf_oh name(const char *value) const { return qpdf().qpdf_oh_new_name(m_data, value); }

    // A new indirect stream holding bytes, unfiltered, with the given dictionary entries.
    qpdf_oh stream(const QByteArray &bytes) const
    {
        const qpdf_oh stream = qpdf().qpdf_oh_new_stream(m_data);
        qpdf().qpdf_oh_replace_stream_data(m_data, stream, reinterpret_cast<const unsigned char *>(bytes.constData()),
            size_t(bytes.size()), qpdf().qpdf_oh_new_null(m_data), qpdf().qpdf_oh_new_null(m_data));
        return stream;
    }

private:
    qpdf_data m_data;
};

void setText(const Session &s, qpdf_oh dict, const char *key, const QString &value)
{
    if (!value.isEmpty())
        qpdf().qpdf_oh_replace_key(s.data(), dict, key, s.text(value));
}

void addOutputIntent(const Session &s, qpdf_oh root)
{
    const QString file = srgbProfileFile();
    QFile profile(file);
    if (file.isEmpty() || !profile.open(QIODevice::ReadOnly))
        throw std::runtime_error("PDF/A: no sRGB colour profile found (/usr/share/color/icc/sRGB.icc, "
                                 "Debian package icc-profiles-free)");
    const qpdf_oh icc = s.stream(profile.readAll());
    qpdf().qpdf_oh_replace_key(s.data(), qpdf().qpdf_oh_get_dict(s.data(), icc), "/N",
        qpdf().qpdf_oh_new_integer(s.data(), 3));

    const qpdf_oh intent = qpdf().qpdf_oh_new_dictionary(s.data());
    const QString condition = QStringLiteral("sRGB IEC61966-2.1");
    qpdf().qpdf_oh_replace_key(s.data(), intent, "/Type", s.name("/OutputIntent"));
    qpdf().qpdf_oh_replace_key(s.data(), intent, "/S", s.name("/GTS_PDFA1"));
    setText(s, intent, "/OutputConditionIdentifier", condition);
    setText(s, intent, "/Info", condition);
    setText(s, intent, "/RegistryName", QStringLiteral("http://www.color.org"));
    qpdf().qpdf_oh_replace_key(s.data(), intent, "/DestOutputProfile", icc);
    const qpdf_oh intents = qpdf().qpdf_oh_new_array(s.data());
    qpdf().qpdf_oh_append_item(s.data(), intents, qpdf().qpdf_make_indirect_object(s.data(), intent));
    qpdf().qpdf_oh_replace_key(s.data(), root, "/OutputIntents", intents);
}

} // namespace

QString srgbProfileFile()
{
    for (const char *candidate : {"/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/colord/sRGB.icc"}) {
        const QString file = QString::fromLatin1(candidate);
        if (QFile::exists(file))
            return file;
    }
    return {};
}

void stampPdf(const QByteArray &pdf, const DocumentInfo &info, PdfForm form, QIODevice &out)
{
    Session s;
    qpdf().qpdf_read_memory(s.data(), "report", pdf.constData(), qulonglong(pdf.size()), nullptr);
    s.check("read the PDF just written");

    // A new information dictionary: nothing the writer put there (its own name) stays.
    const qpdf_oh infoDict = qpdf().qpdf_oh_new_dictionary(s.data());
    setText(s, infoDict, "/Title", info.title);
    setText(s, infoDict, "/Subject", info.subject);
    setText(s, infoDict, "/Author", info.author);
    setText(s, infoDict, "/Creator", info.creator);
    setText(s, infoDict, "/Producer", info.producer);
    setText(s, infoDict, "/CreationDate", xmp::pdfDate(info.created));
    setText(s, infoDict, "/ModDate", xmp::pdfDate(info.created));
    qpdf().qpdf_oh_replace_key(s.data(), qpdf().qpdf_get_trailer(s.data()), "/Info",
        qpdf().qpdf_make_indirect_object(s.data(), infoDict));

    const qpdf_oh root = qpdf().qpdf_get_root(s.data());
    setText(s, root, "/Lang", info.language);
    const qpdf_oh metadata = s.stream(xmp::packet(info, form));
    const qpdf_oh metadataDict = qpdf().qpdf_oh_get_dict(s.data(), metadata);
    qpdf().qpdf_oh_replace_key(s.data(), metadataDict, "/Type", s.name("/Metadata"));
    qpdf().qpdf_oh_replace_key(s.data(), metadataDict, "/Subtype", s.name("/XML"));
    qpdf().qpdf_oh_replace_key(s.data(), root, "/Metadata", metadata);
    qpdf().qpdf_oh_remove_key(s.data(), root, "/OutputIntents");
    if (form == PdfForm::Archival)
        addOutputIntent(s, root);
    s.check("add the document's metadata");

    // Streams pass as they are: the writers compressed them already, and the metadata stays
    // readable as plain text (as PDF/A wants it).
    qpdf().qpdf_init_write_memory(s.data());
    qpdf().qpdf_set_decode_level(s.data(), qpdf_dl_none);
    qpdf().qpdf_set_stream_data_mode(s.data(), qpdf_s_preserve);
    qpdf().qpdf_set_compress_streams(s.data(), QPDF_FALSE);
    qpdf().qpdf_set_object_stream_mode(s.data(), qpdf_o_disable);
    qpdf().qpdf_set_minimum_pdf_version(s.data(), "1.4");
    qpdf().qpdf_write(s.data());
    s.check("write the PDF");
    const auto *bytes = reinterpret_cast<const char *>(qpdf().qpdf_get_buffer(s.data()));
    const qint64 size = qint64(qpdf().qpdf_get_buffer_length(s.data()));
    if (out.write(bytes, size) != size)
        throw std::runtime_error(out.errorString().toStdString());
}

} // namespace report
