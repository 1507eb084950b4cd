#include "finance/receivables_payables/retorno/LayoutRetorno.h"

#include "finance/receivables_payables/boletos/CampoRemessa.h"
#include "finance/receivables_payables/retorno/OcorrenciasRetorno.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

namespace pellurix::retorno {

QString campo(const QString& linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho).leftJustified(tamanho, QLatin1Char(' '));
}

Decimal valorCampo(const QString& linha, int posicao, int tamanho)
{
    return Converte_Valor_Implicito(campo(linha, posicao, tamanho), 2);
}

qint64 inteiroCampo(const QString& linha, int posicao, int tamanho)
{
    return Somente_Numeros_Zeros(campo(linha, posicao, tamanho), 0).toLongLong();
}

QDate dataCampo(const QString& linha, int posicao, int tamanho)
{
    // As the shared conversion of file dates reads it, without its box: a record's bad date is told with the
    // record, and a box for each would stop a run of thousands of them.
    const QString c = campo(linha, posicao, tamanho);
    if (QString(c).remove(QLatin1Char('0')).trimmed().isEmpty())
        return {};
    return lerData(c.left(2) + QLatin1Char('/') + c.mid(2, 2) + QLatin1Char('/') + c.mid(4)).value_or(QDate());
}

QString Documento_Normalizado(const QString& campo, int largura)
{
    QString texto = campo;
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto.rightJustified(largura, QLatin1Char('0'));
}

namespace {

const CampoNumerico kOcorrencia { "ocorrência", 109, 2 };

// The fields a settlement reads from a paid record of both banks.
const CampoNumerico kCamposPagoComuns[] = {
    { "abatimento", 228, 13 },
    { "desconto", 241, 13 },
    { "valor pago", 254, 13 },
    { "data de crédito", 296, 6 },
};

// The first field of the list that is not all digits, described for the refusal; empty when all are.
QString primeiroNaoNumerico(const QString& l, std::initializer_list<CampoNumerico> campos)
{
    for (const CampoNumerico& c : campos) {
        const QString valor = campo(l, c.posicao, c.tamanho);
        if (!Todos_Digitos(valor))
            return QString::fromUtf8(c.nome)
                + QStringLiteral(" (posições %1 a %2): \"").arg(c.posicao).arg(c.posicao + c.tamanho - 1) + valor
                + QLatin1Char('"');
    }
    return {};
}

// The numeric fields of a record the settlement reads: the occurrence of every record, the others of a paid one
// (every liquidation: the others are listed with their amounts).
QString naoNumerico(
    const QString& banco, const QString& l, const LinhaRetorno& r, std::initializer_list<CampoNumerico> doBanco)
{
    QString falta = primeiroNaoNumerico(l, { kOcorrencia });
    if (!falta.isEmpty() || !Ocorrencia_Liquidacao(banco, r.ocorrencia))
        return falta;
    falta = primeiroNaoNumerico(l, doBanco);
    if (!falta.isEmpty())
        return falta;
    for (const CampoNumerico& c : kCamposPagoComuns) {
        falta = primeiroNaoNumerico(l, { c });
        if (!falta.isEmpty())
            return falta;
    }
    return {};
}

// The fields both banks keep at the same positions.
LinhaRetorno detalheComum(const QString& l)
{
    LinhaRetorno r;
    r.dataCredito = dataCampo(l, 296, 6);
    r.cnpjCpfSac = Extrai_CPF_CNPJ_TipoInscricao(campo(l, 2, 2), campo(l, 4, 14));
    r.vencimento = dataCampo(l, 147, 6);
    r.valorDocumento = valorCampo(l, 153, 13);
    r.valorDespesas = valorCampo(l, 176, 13) + valorCampo(l, 189, 13);
    r.valorAbatimento = valorCampo(l, 228, 13);
    r.valorDescontos = valorCampo(l, 241, 13);
    r.valorPago = valorCampo(l, 254, 13);
    r.ocorrencia = Somente_Numeros_Zeros(campo(l, 109, 2), 2);
    return r;
}

// The document number the remittance sent, without the zeros the bank fills it with.
QString documentoLayoutRetorno(const QString& l, int posicao, int tamanho, int maximo)
{
    return aparar(Retira_Zeros_Esquerda(campo(l, posicao, tamanho)).left(maximo));
}

TotaisRetorno totaisComuns(const QString& l)
{
    TotaisRetorno t;
    t.qtdeCobranca = inteiroCampo(l, 18, 8);
    t.valorCobranca = valorCampo(l, 26, 14);
    t.nrAvisoBco = inteiroCampo(l, 40, 8);
    return t;
}

class LayoutBradescoLayoutRetorno : public LayoutRetorno {
public:
    QString banco() const override { return kBancoBradesco; }
    LinhaRetorno detalhe(const QString& l) const override
    {
        LinhaRetorno r = detalheComum(l);
        r.nossoNumero = campo(l, 71, 11) + QLatin1Char('-') + campo(l, 82, 1);
        r.numeroDocumento = documentoLayoutRetorno(l, 38, 25, 19);
        r.valorJuros = valorCampo(l, 202, 13);
        r.valorMora = valorCampo(l, 267, 13);
        r.motivoOcorrencia = Somente_Numeros_Zeros(campo(l, 319, 10), 10);
        // Identification "0", wallet (3), agency (5), account (7), digit (1) at 21-37.
        r.contaCorrente = Somente_Numeros_Zeros(campo(l, 30, 8), 10);
        r.documentoRemessa = campo(l, 38, 25);
        r.campoNaoNumerico = naoNumerico(banco(), l, r,
            { { "nosso número", 71, 11 }, { "conta corrente", 30, 8 }, { "motivo da ocorrência", 319, 2 } });
        return r;
    }
    TotaisRetorno trailer(const QString& l) const override
    {
        TotaisRetorno t = totaisComuns(l);
        t.qtdeConfirmEntrada = inteiroCampo(l, 58, 5);
        t.valorConfirmEntrada = valorCampo(l, 63, 12);
        t.valorLiquidacao = valorCampo(l, 75, 12);
        t.qtdeLiquidacao = inteiroCampo(l, 87, 5);
        t.qtdeBaixadas = inteiroCampo(l, 104, 5);
        t.valorBaixadas = valorCampo(l, 109, 12);
        t.qtdeAbatimCancelado = inteiroCampo(l, 121, 5);
        t.valorAbatimCancelado = valorCampo(l, 126, 12);
        t.qtdeAbatimConcedido = inteiroCampo(l, 155, 5);
        t.valorAbatimConcedido = valorCampo(l, 160, 12);
        t.qtdeConfirmProtesto = inteiroCampo(l, 172, 5);
        t.valorConfirmProtesto = valorCampo(l, 177, 12);
        t.valorRateioCred = valorCampo(l, 363, 15);
        t.qtdeRateioCred = inteiroCampo(l, 378, 8);
        return t;
    }
    QString documentoComoRemessa(const QString& numero) const override
    {
        return Formata_Campo(38, 25, numero.left(25), TipoCampoRemessa::Num);
    }
    int larguraDocumento() const override { return 25; }
    QString nomeBanco(const QString& cabecalho) const override { return campo(cabecalho, 77, 18); }
    CedenteRetorno cedente(const QString& cabecalho, const QString& detalhe) const override
    {
        const QString id = campo(detalhe, 21, 17);
        return { campo(cabecalho, 47, 30), id.mid(4, 5), id.mid(9, 7), id.mid(16, 1) };
    }
};

class LayoutSafraLayoutRetorno : public LayoutRetorno {
public:
    QString banco() const override { return kBancoSafra; }
    LinhaRetorno detalhe(const QString& l) const override
    {
        LinhaRetorno r = detalheComum(l);
        r.nossoNumero = campo(l, 63, 8) + QLatin1Char('-') + campo(l, 71, 1);
        r.numeroDocumento = documentoLayoutRetorno(l, 117, 10, 10);
        r.valorJuros = valorCampo(l, 267, 13);
        // This bank's reasons are not read.
        r.motivoOcorrencia = QStringLiteral("0000000000");
        // Identification agency (5), account (8), digit (1) at 18-31: the account and its digit written as
        // the other bank's is, so both match the registered accounts alike.
        r.contaCorrente = Somente_Numeros_Zeros(campo(l, 23, 9), 10);
        r.documentoRemessa = campo(l, 117, 10);
        r.campoNaoNumerico
            = naoNumerico(banco(), l, r, { { "nosso número", 63, 8 }, { "conta corrente", 23, 9 } });
        return r;
    }
    TotaisRetorno trailer(const QString& l) const override { return totaisComuns(l); }
    // The remittance sends the first 10 characters at 111-120; the return carries them back at 117-126.
    QString documentoComoRemessa(const QString& numero) const override
    {
        return Formata_Campo(111, 10, numero.left(10), TipoCampoRemessa::Txt);
    }
    int larguraDocumento() const override { return 10; }
    QString nomeBanco(const QString& cabecalho) const override { return campo(cabecalho, 77, 8); }
    CedenteRetorno cedente(const QString& cabecalho, const QString& detalhe) const override
    {
        // The header carries no company name: the report takes the configured one.
        const QString id = QStringLiteral("000") + campo(detalhe, 18, 14);
        return { {}, id.mid(3, 5), id.mid(8, 8), id.mid(16, 1) };
    }
};

} // namespace

const LayoutRetorno* Layout_Retorno_Banco(const QString& banco)
{
    static const LayoutBradescoLayoutRetorno bradesco;
    static const LayoutSafraLayoutRetorno safra;
    if (banco == kBancoBradesco)
        return &bradesco;
    if (banco == kBancoSafra)
        return &safra;
    return nullptr;
}

} // namespace pellurix::retorno
