#include "PrintForm5.h"
#include "SharedDispatcher.h"
#include "platform/lang/LangDispatcher.h"
#include "platform/lang/LangTranslator.h"

namespace framework {

// Captions and hints only: data-access properties are never translated.
void TF_Print_Form5::buildTranslator()
{
    siLang_F_Print_Form5 = new lang::LangTranslator(
        this, {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    const auto add = [this](const char *objectName, const char *property, const char16_t *pt, const char16_t *es,
                         const char16_t *en) {
        siLang_F_Print_Form5->addItem(QLatin1String(objectName), property,
            {QString::fromUtf16(pt), QString::fromUtf16(es), QString::fromUtf16(en)});
    };
    add("", "windowTitle", u"Relatorio", u"Reporte", u"Report");
    add("B_Visualiza", "text", u"&Visualiza", u"&Ver", u"&View");
    add("B_Imprime", "text", u"&Imprime", u"&Imprime", u"&Print");
    add("B_Envia", "text", u"&Envia", u"&Envia", u"&Send");
    add("B_Sair", "text", u"&Sair", u"&Salir", u"E&xit");
    add("B_Visualiza", "toolTip", u"Exibir o relatório em vídeo", u"Vea el informe en video",
        u"View the report on video");
    add("B_Imprime", "toolTip", u"Imprimir o relatório", u"Imprimir el informe", u"Print the report");
    add("B_Envia", "toolTip", u"Enviar E-mail", u"Enviar correo", u"Send E-mail");
    add("B_Sair", "toolTip", u"Fechar a janela", u"Cierre la ventana", u"Close the window");
    siLang_F_Print_Form5->setDispatcher(sharedLanguageDispatcher());
}

} // namespace framework
