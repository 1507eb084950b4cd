#include "finance/receivables_payables/retorno/LayoutRetorno.h"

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
    return Converte_Data_Arquivo(campo(linha, posicao, tamanho));
}

namespace {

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
        return r;
    }
    TotaisRetorno trailer(const QString& l) const override { return totaisComuns(l); }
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
