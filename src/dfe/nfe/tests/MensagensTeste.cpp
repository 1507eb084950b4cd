/*
 * Thin helpers over the core test tools that pass texts on as UTF-8, pick the schema folders and
 * fill in the fixed parts of an access key.
 */
#include "MensagensTeste.h"

#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/texto/ChaveAcesso.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace pellurix::dfe::nfe::teste {

std::string errosEsquema(const QString& xml, const QString& esquema)
{
    QString erros = dfe::teste::validarEsquema(xml, QStringLiteral("PL_009_V4/") + esquema);
    // A schema that PL_010 lacks is passed over and adds no error; one it has must accept the text
    // too.
    if (QFile::exists(QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_010/") + esquema)))
        erros += dfe::teste::validarEsquema(xml, QStringLiteral("PL_010/") + esquema);
    return erros.toStdString();
}

QString assinarXml(const QString& xml, const QString& docElement, const QString& infElement)
{
    dfe::teste::Assinador ssl;
    return QString::fromUtf8(ssl.Assinar(xml.toUtf8(), docElement, infElement));
}

bool xmlsecVerifica(const QString& xml, const QString& infElement, QString* erro)
{
    return dfe::teste::xmlsecAceita(xml.toUtf8(), erro, infElement);
}

QString chaveTeste(int modelo, int serie, int numero)
{
    // The model goes last here, after series and number. With the rest fixed, equal arguments give
    // equal keys.
    return GerarChaveAcesso(
        35, QDate(2024, 5, 2), QStringLiteral("11222333000181"), serie, numero, 1, 12345678, modelo);
}

} // namespace pellurix::dfe::nfe::teste
