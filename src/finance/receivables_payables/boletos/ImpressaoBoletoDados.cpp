/*
 * Turns the rows of a slip list into the texts a printed slip shows, for one bank at a time. The
 * first row's bank decides the settings, the bank's name and the fixed wording of the whole call,
 * and every row is then formatted with them. Codes, bar code and typeable line arrive ready in
 * each row and are only copied. The payer's second address line and document come from a CLIENTES
 * query made for each row.
 */
#include "finance/receivables_payables/boletos/ImpressaoBoletoDados.h"

#include "finance/receivables_payables/boletos/CodigosBoleto.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kData = QStringLiteral("dd/MM/yyyy");

// Only for Safra are the agency's digits extracted and fitted to five before a point. The other
// banks show the agency as configured: agency "1234-5", account "678" and digit "9" give "1234-5 /
// 678-9".
QString agenciaCodigo(const ConfiguracaoBoleto& c)
{
    if (c.banco == kSafra)
        return Ajusta_Numero(Somente_Digitos(c.agencia), 5) + QLatin1Char('.') + c.contaCorrente.trimmed()
            + QLatin1Char('-') + c.digitoConta.trimmed();
    return c.agencia.trimmed() + QStringLiteral(" / ") + c.contaCorrente.trimmed() + QLatin1Char('-')
        + c.digitoConta.trimmed();
}

QString localPagamento(const QString& banco)
{
    if (banco == kBradesco)
        return QStringLiteral("Pagável Preferencialmente em qualquer Agência Bradesco");
    if (banco == kSafra)
        return QStringLiteral("Até a data do vencimento pagável em qualquer banco.");
    return QStringLiteral("Pagável em qualquer Banco até o vencimento");
}

// Any code other than Bradesco or Safra falls through to Banco do Brasil, so a further bank needs
// its own branch here and in localPagamento.
QString bancoComDigito(const QString& banco)
{
    if (banco == kBradesco)
        return QStringLiteral("237-2");
    if (banco == kSafra)
        return QStringLiteral("422-7");
    return QStringLiteral("001-9");
}

// Ten lines: for 001 and 237 a protest instruction (its first two characters a non-zero number) heads them.
QStringList instrucoes(const QString& banco, const BoletoRemessa& b)
{
    QStringList linhas;
    if (banco == kBancoBrasil || banco == kBradesco) {
        const QString chave = banco == kBancoBrasil ? QStringLiteral("Financeiro-001-InstrucaoProtesto")
                                                    : QStringLiteral("Financeiro-InstrucaoProtesto");
        // The setting holds a two-character number, two more characters and then the text: "05-
        // Protestar" prints "Protestar", while a text beginning "00" adds no line. At most 80
        // characters are printed.
        const QString texto = Le_Config_Silencioso(QStringLiteral("TXT"), chave, false);
        if (Inteiro_Ou_Zero(texto.left(2)) != 0)
            linhas << texto.mid(4, 80);
    }
    // Nine instructions follow whether or not a protest line heads them, so the list has nine or
    // ten entries here and the padding below evens it out.
    for (int i = 1; i <= 9; ++i)
        linhas << b.instrucao(i);
    while (linhas.size() < 10)
        linhas << QString();
    // Safra never gets a protest line, so its tenth entry is the blank padding, and cutting to
    // nine loses no instruction.
    return linhas.mid(0, banco == kSafra ? 9 : 10);
}
} // namespace

QList<DadosImpressaoBoleto> Dados_Impressao_Boletos(const QList<LinhaBoleto>& linhas)
{
    QList<DadosImpressaoBoleto> dados;
    if (linhas.isEmpty())
        return dados;
    // The rows must all belong to one bank, because the code of the first is applied to the rest.
    // The empty list has to return before this, as first() needs an element.
    const QString banco = Banco_Boleto_Valido(linhas.first().codigoBanco);
    const ConfiguracaoBoleto config = Le_Configuracao_Boleto(banco);
    const BancoBoleto dadosBanco = Seleciona_Banco_Boleto(banco);
    // The setting works in reverse: 0 means accepted, and any other number means not accepted.
    const bool aceito = Inteiro_Ou_Zero(config.aceite) == 0;
    for (const LinhaBoleto& l : linhas) {
        const BoletoRemessa& b = l.boleto;
        DadosImpressaoBoleto d;
        d.banco = banco;
        d.bancoComDigito = bancoComDigito(banco);
        d.nomeBanco = dadosBanco.nome;
        d.beneficiario = Retira_Acentos(config.empresaNome.trimmed());
        d.documentoBeneficiario = config.empresaCgc.trimmed();
        d.agenciaCodigo = agenciaCodigo(config);
        const QString& nosso = b.codigos.nossoNumeroComDigito;
        d.nossoNumero = banco == kBradesco ? l.carteira + QStringLiteral(" / ") + nosso : nosso;
        d.localPagamento = localPagamento(banco);
        d.aceite = banco == kSafra ? (aceito ? QStringLiteral("Aceite") : QStringLiteral("Não"))
                                   : (aceito ? QStringLiteral("A") : QStringLiteral("N"));
        d.carteira = l.carteira;
        d.usoBanco = l.usoBanco;
        d.especieDoc = l.especieDC;
        d.moeda = l.moeda;
        d.numeroDocumento = b.numDoc;
        d.dataDocumento = b.dataEmissao.toString(kData);
        // The processing date is the day of printing, so a reprint shows a new one while the
        // document date stays the issue date.
        d.dataProcessamento = plataforma::hoje().toString(kData);
        d.vencimento = b.vencimento.toString(kData);
        d.valor = formatarComMascara(b.valorDoc, QStringLiteral(",##0.00"));
        d.pagador = Retira_Acentos(b.nomeCliente);
        d.endereco = b.endereco;
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT CEP, CIDADE, ESTADO, CGC_CPF FROM CLIENTES WHERE CODIGO_CLIENTE = ?"),
            { b.codigoCliente });
        if (q.next()) {
            const QString cep = q.value(0).toString().trimmed();
            // A CEP without digits, or with zeros only, becomes eight blanks, so the city still
            // starts in column 40 (8 + 31 + 1), as it does after an eight-character CEP. A client
            // that is not found leaves this line and the document empty.
            const QString cepImpresso = Inteiro_Ou_Zero(Somente_Digitos(cep)) == 0 ? QString(8, u' ') : cep;
            d.enderecoLinha2 = cepImpresso + QString(31, u' ') + q.value(1).toString().trimmed() + QStringLiteral(" - ")
                + q.value(2).toString().trimmed();
            d.documentoPagador = q.value(3).toString().trimmed();
        }
        d.instrucoes = instrucoes(banco, b);
        d.linhaDigitavel = b.codigos.linhaDigitavel;
        d.codigoBarras = b.codigos.codigoBarras;
        dados << d;
    }
    return dados;
}

} // namespace pellurix
