#include "testsupport/sefaz/regras/RegrasSefaz.h"

// An event against the note it is about: its Id made of its fields, its date between the note's issue and the
// authority's clock, a cancellation naming the note's protocol within the legal time, a correction letter only
// for a note in use.
namespace pellurix::teste {

namespace {
constexpr qint64 kToleranciaSegundos = 5 * 60;
// The legal time of a cancellation: 24 hours from the authorisation. The NFC-e's is the state's to set; the
// double gives it the same 24 hours.
constexpr qint64 kPrazoCancelamento = 24 * 3600;
const QString kCancelamento = QStringLiteral("110111");
const QString kCartaCorrecao = QStringLiteral("110110");
} // namespace

RejeicaoSefaz Confere_Evento_NFe(const QString& texto, const NotaNaSefaz& nota, const ContextoSefaz& c)
{
    const std::unique_ptr<NoSefaz> raiz = Arvore_Sefaz(texto);
    const NoSefaz* inf = raiz->em(QStringLiteral("evento/infEvento"));
    if (!inf)
        return {};
    const QString tipo = inf->txt(QStringLiteral("tpEvento"));
    const QString chave = inf->txt(QStringLiteral("chNFe"));
    const QString id = QStringLiteral("ID") + tipo + chave
        + inf->txt(QStringLiteral("nSeqEvento")).rightJustified(2, QLatin1Char('0'));
    if (inf->atributos.value(QStringLiteral("Id")) != id)
        return Rejeicao_Sefaz(572, "Erro Atributo ID do evento nao corresponde a concatenacao dos campos (\"ID\" + "
                                   "tpEvento + chNFe + nSeqEvento)");
    const bool daNota = tipo == kCancelamento || tipo == kCartaCorrecao;
    if (!daNota)
        return {};
    if (nota.cStat == 0)
        return Rejeicao_Sefaz(494, "Chave de Acesso inexistente");
    const QDateTime data = QDateTime::fromString(inf->txt(QStringLiteral("dhEvento")), Qt::ISODate);
    if (data.isValid() && nota.dhEmi.isValid() && data < nota.dhEmi)
        return Rejeicao_Sefaz(577, "A data do evento nao pode ser menor que a data de emissao da NF-e");
    if (data.isValid() && c.agora.isValid() && c.agora.secsTo(data) > kToleranciaSegundos)
        return Rejeicao_Sefaz(578, "A data do evento nao pode ser maior que a data do processamento");
    if (tipo == kCartaCorrecao && nota.cStat != 100 && nota.cStat != 150)
        return Rejeicao_Sefaz(580, "O evento exige uma NF-e autorizada");
    if (tipo != kCancelamento || nota.cStat == 101)
        return {};
    if (inf->txt(QStringLiteral("detEvento/nProt")) != nota.nProt)
        return Rejeicao_Sefaz(222, "Protocolo de Autorizacao de Uso difere do cadastrado");
    if (nota.recebida.isValid() && c.agora.isValid() && nota.recebida.secsTo(c.agora) > kPrazoCancelamento)
        return Rejeicao_Sefaz(501, "Prazo de cancelamento superior ao previsto na Legislacao");
    return {};
}

} // namespace pellurix::teste
