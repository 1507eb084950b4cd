/*
 * Stateless text helpers for the service invoice that filter, pad, normalise and join strings; the
 * branch check is the one that can throw.
 */
#include "nfse/TextosNFSe.h"

#include "shared/core/Erros.h"

namespace pellurix::nfse {

namespace {
const QString kAvisoHomologacao = QStringLiteral("NFS-E EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL.");
}

QString somenteDigitosNFSe(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

QString doisDigitosNFSe(int numero)
{
    return QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

QString filialSemZerosNFSe(const QString& filial)
{
    bool numero = false;
    const int codigo = filial.trimmed().toInt(&numero);
    // toInt also fails on an empty text. "007" gives "7", while "000" is refused.
    if (!numero || codigo <= 0)
        throw Erro(QStringLiteral("Filial inválida para a NFS-e: \"") + filial + QStringLiteral("\"."));
    return QString::number(codigo);
}

QString discriminacaoNFSe(const QString& descricao, bool producao)
{
    return producao ? descricao : kAvisoHomologacao + QStringLiteral("\r\n") + descricao;
}

QString textoComparavelNFSe(const QString& texto)
{
    QString comparavel;
    // Form D splits an accented letter into its base letter and a combining mark. The mark is
    // neither letter nor number, so "São 1" becomes "SAO1".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            comparavel += c.toUpper();
    return comparavel;
}

} // namespace pellurix::nfse
