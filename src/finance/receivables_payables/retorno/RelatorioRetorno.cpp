/*
 * Composes the text report of one or more return files of a bank. The path is resolved to a list
 * of files, all of them are read and checked against the chosen bank, and only then is the report
 * opened, so a failed reading shows a message and leaves no partial report. A page object keeps
 * the current row and starts new pages while the records, the paid slips that settled nothing and
 * the summed totals are printed in that order. The page header comes from the first file on every
 * page, also above records of later files.
 */
#include "finance/receivables_payables/retorno/RelatorioRetorno.h"

#include "finance/receivables_payables/retorno/ArquivoRetorno.h"
#include "finance/receivables_payables/retorno/LayoutRetorno.h"
#include "finance/receivables_payables/retorno/LocalizaRetorno.h"
#include "finance/receivables_payables/retorno/OcorrenciasRetorno.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

namespace pellurix::retorno {

namespace {

const QString kTituloErro = QStringLiteral("ERRO ARQUIVO RETORNO DO BANCO");
// The column widths are 8, 15, 14, 19, 8, 9, 9, 8, 8, 9, 9 and 10, which with 11 single spaces
// make 137 characters. The titles below and linhaDetalhe use the same widths, so a change to one
// has to be made in all three.
const QString kRegua = QStringLiteral("======== =============== ============== =================== ======== ========= "
                                      "========= ======== ======== ========= ========= ==========");
const QString kTitulosColunas = QStringLiteral("DT CRED| |CNPJ/CPF SED.| |NOSSO NUMERO| |NR. DOCUMENTO    | |VENCTO| "
                                               "|VR DOC.| |DESPESA| |JUROS | |MORA  | |ABATIM.| |DESC.  | |VR. PAGO|");

QString tracejado()
{
    return QString(kColunasRelatorio, QLatin1Char('-'));
}

// A missing date keeps the eight characters of dd/MM/yy, so the columns after it do not shift.
QString dataCurta(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("  /  /  ");
}

// The masks passed in are as long as the width they go with, for example ##,##0.00 with 9 and
// ,###,###,##0.00 with 15; change both together.
QString valor(const Decimal& v, const QString& mascara, int largura)
{
    return Alinha_Direita(formatarComMascara(v, mascara), largura);
}

// The files read in search order, their transaction records numbered on from one file to the next.
struct Leitura {
    QList<ArquivoRetorno> arquivos;
    QList<LinhaRetorno> linhas;
    QList<TotaisRetorno> totais;
};

// Prints line by line at column 1 and breaks the page when it is full, printing the page header again.
class PaginaRetorno {
public:
    // Keeps references only: the report and the first file must outlive the page object, and the
    // caller holds both until printing ends.
    PaginaRetorno(RelatorioTexto& relatorio, const ArquivoRetorno& primeiro)
        : m_relatorio(relatorio)
        , m_primeiro(primeiro)
    {
    }

    // Prints eleven rows, one of them blank, from the current row on. The caller runs it once for
    // the first page; later pages get it from quebra.
    void cabecalho()
    {
        const LayoutRetorno* layout = Layout_Retorno_Banco(m_primeiro.banco);
        const QString& h = m_primeiro.cabecalho;
        const QString nomeBanco = layout->nomeBanco(h);
        CedenteRetorno cedente = layout->cedente(h, m_primeiro.ultimoDetalhe);
        // For bank 422 the company name is taken from the configuration instead of the file;
        // account, digit and agency still come from the layout.
        if (m_primeiro.banco == kBancoSafra)
            cedente.nome = Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Nome"));
        const QDate data = dataCampo(h, 95, 6);
        imprimeCabecalho(Centraliza_Espacos(QStringLiteral("Resposta do banco (Retorno)"), kColunasRelatorio));
        // The first three characters of the bank's name field are split off as its code. The left
        // part fills 121 columns and the 16 characters of date and time end at column 137, flush
        // with the ruler.
        imprimeCabecalho(
            Alinha_Esquerda(
                QStringLiteral("Banco (portador): ") + nomeBanco.left(3) + QLatin1Char(' ') + nomeBanco.mid(3, 15), 121)
            + plataforma::agora().toString(QStringLiteral("dd/MM/yy - HH:mm")));
        imprimeCabecalho(Alinha_Esquerda(QStringLiteral("Cedente ........: ") + cedente.nome, 97)
            + QStringLiteral("Conta corrente:") + cedente.conta + QLatin1Char('-') + cedente.digito + QLatin1Char(' ')
            + QStringLiteral("Agencia:") + cedente.agencia);
        imprimeCabecalho(tracejado());
        imprimeCabecalho(Centraliza_Espacos(QStringLiteral("Data de resposta do banco: ")
                + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString()),
            kColunasRelatorio));
        imprimeCabecalho((QStringLiteral("Servico portador: ") + campo(h, 10, 2) + QLatin1Char(' ') + campo(h, 12, 15))
                             .left(kColunasRelatorio));
        imprimeCabecalho((QStringLiteral("Aviso bancario..: ") + campo(h, 109, 5)).left(kColunasRelatorio));
        ++m_linha;
        imprimeCabecalho(kRegua);
        imprimeCabecalho(kTitulosColunas);
        imprimeCabecalho(kRegua);
    }

    // Body text goes through here, so that the page is checked after each row. The lines of one
    // record can therefore fall on two pages.
    void linha(const QString& texto)
    {
        imprimeCabecalho(texto);
        quebra();
    }

    void pula()
    {
        ++m_linha;
        quebra();
    }

private:
    // Prints and advances without checking the page. The header has to use this one, since going
    // through linha would lead back into quebra from within the header.
    void imprimeCabecalho(const QString& texto)
    {
        Imp_RDprint(m_relatorio, QStringLiteral("TXT"), false, QStringLiteral("NORMAL"), QStringLiteral("COMP17"),
            m_linha, 1, texto, {}, 999);
        ++m_linha;
    }
    void quebra()
    {
        // The row that equals kLinhasPagina is not printed on: with 66, for example, row 65 is the
        // last one used, because the counter then reaches 66 and the page turns.
        if (m_linha < kLinhasPagina)
            return;
        // The row goes back to 1 before the header is printed, because the header starts at
        // whatever row the counter holds.
        m_linha = 1;
        m_relatorio.novaPagina();
        cabecalho();
    }

    RelatorioTexto& m_relatorio;
    const ArquivoRetorno& m_primeiro;
    int m_linha = 1;
};

QString linhaDetalhe(const LinhaRetorno& r)
{
    // Each entry is padded to its column in kRegua and joined by one space.
    const QStringList colunas { dataCurta(r.dataCredito), Alinha_Esquerda(r.cnpjCpfSac, 15),
        Alinha_Esquerda(r.nossoNumero, 14), Alinha_Esquerda(r.numeroDocumento, 19), dataCurta(r.vencimento).left(8),
        valor(r.valorDocumento, QStringLiteral("##,##0.00"), 9), valor(r.valorDespesas, QStringLiteral("##,##0.00"), 9),
        valor(r.valorJuros, QStringLiteral("#,##0.00"), 8), valor(r.valorMora, QStringLiteral("#,##0.00"), 8),
        valor(r.valorAbatimento, QStringLiteral("##,##0.00"), 9),
        valor(r.valorDescontos, QStringLiteral("##,##0.00"), 9),
        // A figure that is no number is not printed as a payment of 0,00.
        r.campoNaoNumerico.isEmpty() ? valor(r.valorPago, QStringLiteral("###,##0.00"), 10)
                                     : Alinha_Direita(QStringLiteral("RECUSADO"), 10) };
    return colunas.join(QLatin1Char(' '));
}

// For bank 237, occurrence "06" with a reason field starting "15" prints LIQUIDACAO NORMAL /
// TITULO PAGO COM CHEQUE. Only the first two of the ten reason digits are read. Without a reason
// text the slash is left out.
QString linhaOcorrencia(const QString& banco, const LinhaRetorno& r)
{
    const int ocorrencia = r.ocorrencia.toInt();
    const int motivo = r.motivoOcorrencia.left(2).toInt();
    const QString texto = Texto_Ocorrencia_Retorno(banco, ocorrencia);
    const QString razao = Texto_Motivo_Retorno(banco, ocorrencia, motivo);
    const QString linha = QStringLiteral("OCORRENC./MOTIVO: ") + texto
        + (razao.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral(" / ") + razao);
    return Alinha_Esquerda(linha, kColunasRelatorio);
}

// Adds up the trailers of all files and prints one block. The notice numbers are identifiers, so
// they are listed and not summed.
void imprimeTotais(PaginaRetorno& pagina, const QList<TotaisRetorno>& totais)
{
    QString avisos;
    TotaisRetorno soma;
    for (const TotaisRetorno& t : totais) {
        // Each notice takes seven characters, a space and at least six digits: 45 becomes "
        // 000045".
        avisos += QLatin1Char(' ') + QString::number(t.nrAvisoBco).rightJustified(6, QLatin1Char('0'));
        soma.qtdeCobranca += t.qtdeCobranca;
        soma.valorCobranca += t.valorCobranca;
        soma.qtdeConfirmEntrada += t.qtdeConfirmEntrada;
        soma.valorConfirmEntrada += t.valorConfirmEntrada;
        soma.qtdeLiquidacao += t.qtdeLiquidacao;
        soma.valorLiquidacao += t.valorLiquidacao;
        soma.qtdeBaixadas += t.qtdeBaixadas;
        soma.valorBaixadas += t.valorBaixadas;
        soma.qtdeAbatimCancelado += t.qtdeAbatimCancelado;
        soma.valorAbatimCancelado += t.valorAbatimCancelado;
        soma.qtdeAbatimConcedido += t.qtdeAbatimConcedido;
        soma.valorAbatimConcedido += t.valorAbatimConcedido;
        soma.qtdeConfirmProtesto += t.qtdeConfirmProtesto;
        soma.valorConfirmProtesto += t.valorConfirmProtesto;
        soma.qtdeRateioCred += t.qtdeRateioCred;
        soma.valorRateioCred += t.valorRateioCred;
    }
    const QString rotuloAvisos
        = QStringLiteral("ID. Controle bancario...........................................................:         ");
    const int cabe = kColunasRelatorio - static_cast<int>(rotuloAvisos.size());
    pagina.linha(rotuloAvisos + avisos.left(cabe));
    // Notices that do not fit beside the label go on in full-width rows; when all fit, the loop
    // does not run.
    for (QString resto = avisos.mid(cabe); !resto.trimmed().isEmpty(); resto = resto.mid(kColunasRelatorio))
        pagina.linha(resto.left(kColunasRelatorio));

    // Nine spaces and six digits make the 15 characters that an amount takes in soma15, so counts
    // and amounts end in the same column.
    const auto quantidade = [&](const QString& rotulo, qint64 n) {
        pagina.linha(rotulo + QString(9, QLatin1Char(' ')) + QString::number(n).rightJustified(6, QLatin1Char('0')));
    };
    const auto soma15 = [&](const QString& rotulo, const Decimal& v) {
        pagina.linha(rotulo + valor(v, QStringLiteral(",###,###,##0.00"), 15));
    };
    quantidade(QStringLiteral("Quant de boletas     em cobrança................................................: "),
        soma.qtdeCobranca);
    soma15(QStringLiteral("Valor de boletas     em cobrança................................................: "),
        soma.valorCobranca);
    quantidade(QStringLiteral("Quant de boletas     baixadas                    (Ocorr 09/10)..................: "),
        soma.qtdeBaixadas);
    soma15(QStringLiteral("Valor de boletas     baixadas                    (Ocorr 09/10)..................: "),
        soma.valorBaixadas);
    quantidade(QStringLiteral("Quant de rateios     efetuados..................................................: "),
        soma.qtdeRateioCred);
    soma15(QStringLiteral("Valor de rateios     efetuados..................................................: "),
        soma.valorRateioCred);
    quantidade(QStringLiteral("Quant de registros   em confirmação de entradas  (Ocorr 02).....................: "),
        soma.qtdeConfirmEntrada);
    soma15(QStringLiteral("Valor de registros   em confirmação de entradas  (Ocorr 02).....................: "),
        soma.valorConfirmEntrada);
    quantidade(QStringLiteral("Quant de registros   em liquidação               (Ocorr 06).....................: "),
        soma.qtdeLiquidacao);
    soma15(QStringLiteral("Valor de registros   em liquidação               (Ocorr 06).....................: "),
        soma.valorLiquidacao);
    quantidade(QStringLiteral("Quant de abatimentos cancelados                  (Ocorr 13).....................: "),
        soma.qtdeAbatimCancelado);
    soma15(QStringLiteral("Valor de abatimentos cancelados                  (Ocorr 13).....................: "),
        soma.valorAbatimCancelado);
    quantidade(QStringLiteral("Quant de abatimentos concedidos                  (Ocorr 12).....................: "),
        soma.qtdeAbatimConcedido);
    soma15(QStringLiteral("Valor de abatimentos concedidos                  (Ocorr 12).....................: "),
        soma.valorAbatimConcedido);
    quantidade(QStringLiteral("Quant de registros   em confirmação da instrução de protesto (Ocorr 19).........: "),
        soma.qtdeConfirmProtesto);
    soma15(QStringLiteral("Valor de registros   em confirmação da instrução de protesto (Ocorr 19).........: "),
        soma.valorConfirmProtesto);
}

void erro(const QString& primeira)
{
    ExibeMsg(primeira + QStringLiteral("|Para que o relatório de retorno seja exibido é ")
            + QStringLiteral("necessário escolher um arquivo retorno do banco."),
        kTituloErro, MsgErro);
}

// All or nothing: a file of another bank or a reading error shows its message here and returns
// nullopt, even if earlier files were read well. The caller must not report it again.
std::optional<Leitura> leArquivos(const QString& banco, const QStringList& caminhos)
{
    Leitura leitura;
    try {
        for (const QString& caminho : caminhos) {
            // The next number is the count of records so far plus one: after a first file with 3
            // records, the second starts at 4.
            ArquivoRetorno arquivo = Le_Arquivo_Retorno(caminho, static_cast<int>(leitura.linhas.size()) + 1);
            if (arquivo.banco != banco) {
                ExibeMsg(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" é retorno do banco ") + arquivo.banco
                        + QStringLiteral(", não do banco ") + banco + QStringLiteral(" escolhido."),
                    kTituloErro, MsgErro);
                return std::nullopt;
            }
            // Rows and totals are copied out before the file itself is moved into the list; after
            // the move they could no longer be read from it.
            leitura.linhas += arquivo.linhas;
            leitura.totais += arquivo.totais;
            leitura.arquivos << std::move(arquivo);
        }
    } catch (const ErroArquivoRetorno& e) {
        ExibeMsg(e.mensagem(), kTituloErro, MsgErro);
        return std::nullopt;
    }
    return leitura;
}

} // namespace

std::optional<RelatorioTexto> Compoe_Relatorio_Retorno(const QString& banco, const QString& caminho)
{
    const QStringList caminhos = Arquivos_Do_Caminho(caminho);
    if (caminhos.isEmpty()) {
        // An empty list has two causes, told apart by the path: blank means nothing was chosen,
        // otherwise nothing was found there.
        erro(caminho.trimmed().isEmpty() ? QStringLiteral("Arquivo de retorno do banco não foi selecionado!")
                                         : QStringLiteral("Arquivo de retorno do banco não foi encontrado!"));
        return std::nullopt;
    }
    const std::optional<Leitura> leitura = leArquivos(banco, caminhos);
    if (!leitura)
        return std::nullopt;
    ConfiguracaoTexto configuracao;
    configuracao.colunas = kColunasRelatorio;
    configuracao.linhasPorPagina = kLinhasPagina;
    configuracao.linhasPorPolegada = 6;
    configuracao.fontePadrao = TamanhoPadrao::S17cpp;
    RelatorioTexto relatorio(configuracao);
    relatorio.abrir();
    // Taking the first file is valid because the list of paths is not empty and leArquivos either
    // adds each file or fails.
    PaginaRetorno pagina(relatorio, leitura->arquivos.first());
    pagina.cabecalho();
    for (const LinhaRetorno& r : leitura->linhas) {
        pagina.linha(linhaDetalhe(r));
        pagina.linha(linhaOcorrencia(banco, r));
        // A refused record stays in the report with an extra line naming the field. The line is
        // cut to the page width because the description includes text from the file.
        if (!r.campoNaoNumerico.isEmpty())
            pagina.linha((QStringLiteral("REGISTRO RECUSADO: o campo ") + r.campoNaoNumerico
                + QStringLiteral(" não é um número (a baixa pelo retorno recusa o arquivo)"))
                    .left(kColunasRelatorio));
        pagina.linha(tracejado());
    }
    // Money the bank credited that settled nothing: told, each with its reason.
    const QList<PagoNaoBaixado> naoBaixados = Pagos_Nao_Baixados(banco, leitura->linhas);
    // The section appears only when there is something to tell. Its first three columns use the
    // widths of the detail line, and the reason, whose length varies, is cut at the page edge.
    if (!naoBaixados.isEmpty()) {
        pagina.pula();
        pagina.linha(
            QStringLiteral("BOLETAS PAGAS QUE NAO BAIXARAM NENHUM DOCUMENTO (O BANCO CREDITOU ESTES VALORES):"));
        for (const PagoNaoBaixado& p : naoBaixados)
            pagina.linha((Alinha_Esquerda(p.linha.nossoNumero, 14) + QLatin1Char(' ')
                + Alinha_Esquerda(p.linha.numeroDocumento, 19) + QLatin1Char(' ')
                + valor(p.linha.valorPago, QStringLiteral("###,##0.00"), 10) + QStringLiteral("  ")
                + Motivo_Em_Texto(p))
                             .left(kColunasRelatorio));
    }
    pagina.pula();
    pagina.linha(tracejado());
    imprimeTotais(pagina, leitura->totais);
    relatorio.fechar();
    return relatorio;
}

} // namespace pellurix::retorno
