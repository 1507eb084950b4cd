#include "purchases/ImportacaoXmlCompra.h"

#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFileInfo>

namespace pellurix::compras {

namespace {

constexpr int kTamanhoChave = 44;

QString digitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto) {
        if (c.isDigit())
            d += c;
    }
    return d;
}

// The text between the two marks, searched only inside the protocol block (empty when any mark is missing).
QString entreNoProtocolo(const QString& xml, const QString& abre, const QString& fecha)
{
    const qsizetype protocolo = xml.indexOf(QStringLiteral("<infProt"));
    if (protocolo < 0)
        return {};
    const qsizetype fimProtocolo = xml.indexOf(QStringLiteral("</infProt>"), protocolo);
    const qsizetype ini = xml.indexOf(abre, protocolo);
    if (ini < 0 || (fimProtocolo >= 0 && ini > fimProtocolo))
        return {};
    const qsizetype fim = xml.indexOf(fecha, ini + abre.size());
    return fim < 0 ? QString() : xml.mid(ini + abre.size(), fim - ini - abre.size());
}

} // namespace

QString Chave_Acesso_Do_XML(const QString& chaveDigitada, const QString& arquivo, const QString& xml)
{
    QString nome = QFileInfo(arquivo).fileName();
    nome.remove(QStringLiteral("-nfe.xml"), Qt::CaseInsensitive);
    const qsizetype id = xml.indexOf(QStringLiteral("Id=\"NFe"));
    const QString candidatos[] = {
        chaveDigitada,
        nome,
        entreNoProtocolo(xml, QStringLiteral("<chNFE>"), QStringLiteral("</chNFE>")),
        entreNoProtocolo(xml, QStringLiteral("<chNFe>"), QStringLiteral("</chNFe>")),
        id < 0 ? QString() : xml.mid(id + 7, kTamanhoChave),
    };
    for (const QString& c : candidatos) {
        const QString d = digitos(c);
        if (d.size() == kTamanhoChave)
            return d;
    }
    return kChaveNaoDetectada;
}

bool Continua_Se_Ja_Importada(const QString& chave)
{
    const qint64 compra = Consulta_Valor_SQL(
        QStringLiteral("SELECT FIRST 1 CHAVE_COMPRA FROM COM_BASIC WHERE CHAVE_NF_E = ?"), { chave })
                              .toLongLong();
    if (compra <= 0)
        return true;
    return ExibeMsg(QStringLiteral("A Nota Fiscal com a Chave de Acesso|") + chave
                   + QStringLiteral("|já foi importada no Sistema!||Deseja continuar ?"),
               QStringLiteral("IMPORTAÇÃO DE XML"), MsgPergunta)
        != RespNao;
}

} // namespace pellurix::compras
