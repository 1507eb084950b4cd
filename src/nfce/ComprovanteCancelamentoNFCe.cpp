/*
 * Builds the cancellation receipt of an NFC-e from the note's XML text plus the event's data, and
 * hands it to a callback registered beforehand. The print call finds and reads the XML file, has
 * the fields extracted, then runs the callback. That callback is the only state kept between
 * calls, so it must be registered before the first print.
 */
#include "nfce/ComprovanteCancelamentoNFCe.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"

#include <QFile>
#include <QFileInfo>

namespace pellurix {

namespace {

// Held as a function-local static, so it is constructed on first use, whichever caller comes
// first; it stays empty until one is registered.
ImpressaoComprovanteCancelamento& impressao()
{
    static ImpressaoComprovanteCancelamento i;
    return i;
}

// The block's opening mark is passed without its closing bracket, because tags such as infNFe
// carry attributes.
QString entre(const QString& texto, const QString& abre, const QString& fecha, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(abre, fecha, QLatin1Char('<') + elemento + QLatin1Char('>'),
        QStringLiteral("</") + elemento + QLatin1Char('>'), texto, v);
    return v;
}

} // namespace

void definirImpressaoComprovanteCancelamento(ImpressaoComprovanteCancelamento i)
{
    impressao() = std::move(i);
}

ComprovanteCancelamentoNFCe Dados_Comprovante_Cancelamento(const QString& xml, QString ambiente, QString motivo,
    QString tipoEvento, QString sequencia, const QString& chave, const QString& status)
{
    // The defaults apply only when all four are empty; if even one is given, the others stay as
    // received, blanks included.
    if (ambiente.isEmpty() && motivo.isEmpty() && tipoEvento.isEmpty() && sequencia.isEmpty()) {
        // A setting of "0" gives "1", shown below as "Produção"; any other value, a blank one
        // included, gives "2", shown as "Homologação".
        ambiente = Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE"))
                == QLatin1String("0")
            ? QStringLiteral("1")
            : QStringLiteral("2");
        motivo = QStringLiteral("Evento registrado e vinculado a NF-e");
        tipoEvento = QStringLiteral("110111");
        sequencia = QStringLiteral("1");
    }
    const QString infNFe = QStringLiteral("<infNFe");
    const QString fimInfNFe = QStringLiteral("</infNFe>");
    ComprovanteCancelamentoNFCe c;
    c.chave = chave;
    c.status = status;
    c.sequencia = sequencia;
    c.tipoEvento = tipoEvento;
    c.ambiente = ambiente == QLatin1String("2") ? QStringLiteral("Homologação") : QStringLiteral("Produção");
    c.numero = entre(xml, infNFe, fimInfNFe, QStringLiteral("nNF"));
    // The recipient has an xNome too; the issuer's comes first in the note, so this relies on the
    // first match being taken.
    c.nomeEmpresa = entre(xml, infNFe, fimInfNFe, QStringLiteral("xNome"));
    c.cnpjEmpresa = Formata_CNPJ_CPF_Modo(entre(xml, infNFe, fimInfNFe, QStringLiteral("CNPJ")), 1);
    c.nomeCliente = entre(xml, QStringLiteral("<dest"), QStringLiteral("</dest>"), QStringLiteral("xNome"));
    const QString cpf = entre(xml, QStringLiteral("<dest"), QStringLiteral("</dest>"), QStringLiteral("CPF"));
    c.cpfCnpjCliente = cpf.isEmpty() ? QString() : Formata_CNPJ_CPF_Modo(cpf, 1);
    c.valorTotal = entre(xml, infNFe, fimInfNFe, QStringLiteral("vNF"));
    c.motivo = motivo;
    // The moment the receipt is built, not a time read from the XML.
    c.dataHora = plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    c.urlNFC = entre(xml, QStringLiteral("<infNFeSupl"), QStringLiteral("</infNFeSupl>"), QStringLiteral("urlChave"));
    return c;
}

bool Imprime_Comprovante_Cancelamento_NFCe(const QString& ambiente, const QString& motivo, const QString& tipoEvento,
    const QString& sequencia, const QString& pasta, const QString& arquivo, const QString& chave, const QString& status)
{
    try {
        QString caminho = pasta + arquivo;
        if (!QFileInfo::exists(plataforma::caminhoLocal(caminho))) {
            QString encontrada;
            Localiza_Pasta_XML_NFCe(pasta, chave, encontrada);
            if (encontrada.isEmpty())
                return false;
            if (!encontrada.endsWith(QLatin1Char('\\')))
                encontrada += QLatin1Char('\\');
            // The name is rebuilt from the access key, so the file name given by the caller no
            // longer counts here.
            caminho = encontrada + chave + QStringLiteral("-nfce.xml");
        }
        QFile f(plataforma::caminhoLocal(caminho));
        // Calling an empty std::function would throw, so a missing callback is turned into false
        // first.
        if (!f.open(QIODevice::ReadOnly) || !impressao())
            return false;
        impressao()(Dados_Comprovante_Cancelamento(
            QString::fromUtf8(f.readAll()), ambiente, motivo, tipoEvento, sequencia, chave, status));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix
