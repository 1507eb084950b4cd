/*
 * Carries a sale's card or cheque payment through the TEF manager and keeps the records of it. A
 * payment clears the request state, fills its request block, sends it, turns the answer into a
 * receipt image and then records the transaction; confirmation or non-confirmation is a separate,
 * later call. The steps share the record from estadoTef, so definirParcelaTef must set the current
 * line before a card payment, and one exchange must end before the next begins. Payment lines are
 * read from the local database or the remote base, depending on origemVenda.
 */
#include "devices/tef/OperacoesTef.h"

#include "devices/ImpressoraFiscal.h"
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/CartoesGravados.h"
#include "devices/tef/ConfiguracaoTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/TelasTef.h"
#include "devices/tef/TrocaTef.h"
#include "devices/tef/VendaRemota.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QThread>

namespace pellurix::tef {

namespace {
// The same three natures are spelled out in the SQL of TEF_ContaFormasPagamento; a change here
// must be made there too, or local and remote sales count differently.
const QStringList kNaturezasTef
    = { QStringLiteral("CHQ C/CONS."), QStringLiteral("CARTAO DEB"), QStringLiteral("CARTAO CRE") };

// An unknown plan or a null nature gives an empty string, which both plan tests at the end answer
// with false.
QString naturezaPlano(int codigoPlano)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("select NATUREZA from PLANOS_PG where CODIGO_PLANO = ?"), { codigoPlano });
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

void erroBox(const std::exception& erro, const QString& titulo)
{
    ExibeMsg(textoDoErro(erro), titulo, MsgErro);
}

// Runs the read of the remote base, retried after a pause up to five times, then as the operator says.
template <class Leitura, class Resultado>
bool lerRemoto(Leitura leitura, Resultado& resultado, const QString& chavePausa, const QString& codigoMsg)
{
    // The pause blocks the calling thread. With the default of 500 ms, five failed attempts wait
    // 2.5 seconds in total, besides the time of the reads themselves.
    const int pausa = intervaloMs(chavePausa, 500);
    while (true) {
        QString erro;
        for (int tentativa = 0; tentativa < 5; ++tentativa) {
            try {
                resultado = leitura();
                return true;
            } catch (const std::exception& e) {
                erro = textoDoErro(e);
                QThread::msleep(static_cast<unsigned long>(pausa));
            }
        }
        // Only the last attempt's error is shown. Yes starts five more attempts; another answer
        // returns false with the result left as the caller passed it.
        if (ExibeMsg(QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ? (") + codigoMsg
                    + QStringLiteral("||") + erro,
                QStringLiteral("MYSQL"), MsgPergunta)
            != RespSim)
            return false;
    }
}

// An invalid date becomes empty text, so the record gets a blank field instead of a made-up date.
QString dataTexto(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString horaTexto(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HHmmss")) : QString();
}

// The wait window of an operation, closed on every way out.
class AguardeOperacao {
public:
    explicit AguardeOperacao(const QString& texto) { mostrarAguardeTef(texto); }
    ~AguardeOperacao() { fecharAguardeTef(); }
    // A copy would close the window a second time, perhaps while another operation is showing it.
    AguardeOperacao(const AguardeOperacao&) = delete;
    AguardeOperacao& operator=(const AguardeOperacao&) = delete;
};
} // namespace

void TEF_DefineNumeroTransacao(int n)
{
    estadoTef().iTransacaoTEF = n;
}

// Only the table is emptied; the current line, the transaction number and the count of TEF lines
// keep their values.
void TEF_LimpaTransacoes()
{
    estadoTef().parcelasImp.fill(ParcelaImpTef {});
}

void definirParcelaTef(int linha, int chaveVenda, const QString& nomePlano, const QString& indiceEcf,
    const QDate& vencimento, const Decimal& valor, int tipoTransacao)
{
    EstadoTef& e = estadoTef();
    // A line outside 1 to 99 is ignored completely: the current line and the transaction type do
    // not change either.
    if (linha < 1 || linha > 99)
        return;
    e.parcelasImp[linha - 1] = ParcelaImpTef { chaveVenda, linha, nomePlano.left(16), indiceEcf, vencimento, valor };
    e.iLinhaTEFAtual = linha;
    e.tipoTransacao = tipoTransacao;
}

// Resets the three request blocks and the last answer but leaves the sale's table, current line
// and transaction number alone. It must run before a request is filled in, because it would wipe
// the document and value.
bool TEF_InicializaTransacao(int rede)
{
    try {
        EstadoTef& e = estadoTef();
        e.cartao = PedidoCartao {};
        e.cheque = PedidoCheque {};
        e.cancelamento = PedidoCancelamento {};
        e.reg = RegGeralTef {};
        e.reg.rede = rede;
        e.cancelamento.rede = rede;
        const QDateTime agora = plataforma::agora();
        e.reg.dataTransacao = agora.date();
        // The time is rebuilt from hour, minute and second to drop the milliseconds.
        e.reg.horaTransacao = QTime(agora.time().hour(), agora.time().minute(), agora.time().second());
        selecionarGerenciador(rede);
        return true;
    } catch (const std::exception& erro) {
        erroBox(erro, QStringLiteral("TEF - LIMPEZA INICIAL DE VÁRIAVEIS PARA NOVA TRANSAÇÃO"));
        return false;
    }
}

// Returns 1 when the sale may go on and 0 when it must stop. With TEF disabled, or with a plan
// that is neither card nor consulted cheque, the answer is 1 without any request being sent.
int TEF_EfetuaPagamento(int codigoPlano, const QString& nomePlano, int transacao, int rede, const Decimal& valor,
    const QString& numeroCupom)
{
    if (!TEF_Habilitado())
        return 1;
    // Both checks come before the plan is looked at, so a failure here stops even a payment that
    // would need no exchange.
    if (!TEF_VerificaGerenciadorAtivo(transacao) || !ECF_AvaliaRetorno())
        return 0;
    if (Plano_E_Cartao(codigoPlano))
        return TEF_PagamentoCartao(nomePlano, numeroCupom, rede, transacao, valor) ? 1 : 0;
    if (Plano_E_Cheque_Consulta(codigoPlano))
        return TEF_PagamentoCheque(numeroCupom, rede, valor) ? 1 : 0;
    ativarJanelaTef(QStringLiteral("Pellurix"));
    return 1;
}

bool TEF_PagamentoCartao(const QString&, const QString& numeroCupom, int rede, int transacao, const Decimal& valor)
{
    EstadoTef& e = estadoTef();
    // With no current TEF line there is nothing to charge, and this counts as success.
    // TEF_ProcessaAprovacao later uses the same line to find the sale.
    if (e.iLinhaTEFAtual <= 0)
        return true;
    if (valor == Decimal()) {
        ExibeMsg(
            QStringLiteral("O valor documento deve ser informado."), QStringLiteral("TEF - ERRO TRANSAÇÃO"), MsgErro);
        return false;
    }
    TEF_InicializaTransacao(rede);
    e.cartao.documento = numeroCupom.left(12);
    e.cartao.valor = valor;
    // Only a setting of 1 gives currency 1; a missing key or another number gives 0.
    e.cartao.moeda = configNum(QStringLiteral("TEF-TipoMoeda")) == 1 ? 1 : 0;
    transacao = transacaoValida(transacao);
    bool aprovado = false;
    try {
        // The wait window lives as long as this block, so it is already closed when
        // TEF_RegistraTransacao runs and possibly shows an error.
        const AguardeOperacao aguarde(QStringLiteral("Executando TEF \"Venda Cartão\""));
        int resultado = 0;
        // The inner try gives a failed request its own title; errors while the approval is
        // processed reach the outer one.
        try {
            if (TEF_VerificaGerenciadorAtivo(transacao))
                resultado = TEF_EnviaSolicitacao(QStringLiteral("CRT"), transacao);
        } catch (const std::exception& erro) {
            erroBox(erro, QStringLiteral("TEF - PEDIDO DE AUTORIZAÇÃO (VENDA CARTÃO)"));
            return false;
        }
        // The approval is processed only when the request returned 1, since the check on the left
        // stops the evaluation otherwise.
        aprovado = resultado == 1 && TEF_ProcessaAprovacao(transacao) == 1;
    } catch (const std::exception& erro) {
        erroBox(erro, QStringLiteral("TEF - OPERAÇÃO VENDA CARTÃO"));
        return false;
    }
    return aprovado && TEF_RegistraTransacao(QStringLiteral("CRT"));
}

// Follows the same steps as the card sale, but needs no current TEF line and always exchanges as
// transaction 1.
bool TEF_PagamentoCheque(const QString& numeroCupom, int rede, const Decimal& valor)
{
    if (valor == Decimal()) {
        ExibeMsg(
            QStringLiteral("O valor do cheque deve ser informado."), QStringLiteral("TEF - ERRO TRANSAÇÃO"), MsgErro);
        return false;
    }
    EstadoTef& e = estadoTef();
    TEF_InicializaTransacao(rede);
    e.cheque.documento = numeroCupom.left(12);
    e.cheque.valor = valor;
    bool aprovado = false;
    try {
        const AguardeOperacao aguarde(QStringLiteral("Executando TEF \"Venda Cheque\""));
        int resultado = 0;
        try {
            if (TEF_VerificaGerenciadorAtivo(1))
                resultado = TEF_EnviaSolicitacao(QStringLiteral("CHQ"), 1);
        } catch (const std::exception& erro) {
            erroBox(erro, QStringLiteral("TEF - PEDIDO DE AUTORIZAÇÃO (VENDA CHEQUE)"));
            return false;
        }
        aprovado = resultado == 1 && TEF_ProcessaAprovacao(1) == 1;
    } catch (const std::exception& erro) {
        erroBox(erro, QStringLiteral("TEF - OPERAÇÃO VENDA CHEQUE"));
        return false;
    }
    if (aprovado)
        return TEF_RegistraTransacao(QStringLiteral("CHQ"));
    // Reached when the request or its approval did not return 1; an exception has already left
    // above. The payment fails whatever the non-confirmation returns.
    TEF_NaoConfirmaTransacao(e.iTransacaoTEF);
    return false;
}

// The cancellation block is not reset here, so the value, network, NSU and date must be in place
// before the call.
bool TEF_CancelaTransacao(int transacao)
{
    transacao = transacaoValida(transacao);
    try {
        const AguardeOperacao aguarde(QStringLiteral("Executando TEF \"Cancelamento de Transação\""));
        if (!TEF_VerificaGerenciadorAtivo(transacao))
            return false;
        if (TEF_EnviaSolicitacao(QStringLiteral("CNC"), transacao) != 1)
            return false;
        return TEF_ProcessaAprovacao(transacao) == 1;
    } catch (const std::exception& erro) {
        erroBox(erro, QStringLiteral("TEF - CANCELAMENTO DE TRANSAÇÃO"));
        return false;
    }
}

// Copies the manager's answer and extracts the receipt text from it. Returns 1 when done, 0 when
// the manager is not active or an error was shown, and otherwise the code TEF_CopiaResposta gave.
int TEF_ProcessaAprovacao(int transacao)
{
    transacao = transacaoValida(transacao);
    try {
        if (!TEF_VerificaGerenciadorAtivo(transacao))
            return 0;
        const int copia = TEF_CopiaResposta(true, transacao);
        if (copia != 1)
            return copia;
        QStringList linhas;
        for (const QString& l : lerLinhas(arquivoRespostaLocal(transacao))) {
            // Fields numbered 029 carry the receipt text, one line each; the other fields are
            // skipped here.
            if (l.trimmed().left(3) != QLatin1String("029"))
                continue;
            QString v = valorDaLinha(l);
            // Just one quote is taken from each end, so quotes that belong to the receipt text
            // survive.
            if (v.startsWith(QLatin1Char('"')))
                v.remove(0, 1);
            if (v.endsWith(QLatin1Char('"')))
                v.chop(1);
            linhas << v;
        }
        QString erro;
        // The text goes to the temporary image first and is copied to the final name afterwards; a
        // failure in either step throws and ends as 0.
        if (!gravarLinhas(arquivoImagemTemporaria(transacao), linhas, false, &erro))
            throw Erro(erro);
        EstadoTef& e = estadoTef();
        if (e.iLinhaTEFAtual == 0)
            e.iLinhaTEFAtual = 1;
        if (!copiar(arquivoImagemTemporaria(transacao), arquivoImagem(transacao), &erro))
            throw Erro(erro);
        apagar(arquivoImagemTemporaria(transacao));
        if (tamanho(arquivoImagem(transacao)) == 0)
            apagar(arquivoImagem(transacao));
        e.iQtdeFormasTEF = TEF_ContaFormasPagamento(true, e.parcelasImp[e.iLinhaTEFAtual - 1].chaveVenda);
        // An answer without receipt lines is still an approval: it returns 1 and leaves no image
        // behind.
        if (linhas.isEmpty()) {
            apagar(arquivoImagem(transacao));
            apagar(arquivoImagemTemporaria(transacao));
        }
        return 1;
    } catch (const std::exception& erro) {
        erroBox(erro, QStringLiteral("TEF - CONFIRMAÇÃO DE OPERAÇÃO"));
        return 0;
    }
}

bool TEF_GravaUltimaAdministradora(const QString& rede)
{
    // A blank name keeps the network recorded earlier, which TEF_TipoGerenciador falls back on.
    if (rede.trimmed().isEmpty())
        return true;
    ArquivoIni ini(arquivoNaTrabalho(kArquivoTransacoes));
    ini.gravar(QStringLiteral("DadosOperacao"), QStringLiteral("TEF-Ultima_AdmOperada"), rede);
    if (!ini.salvar()) {
        ExibeMsg(QStringLiteral("Erro ao gravar última administradora TEF operada.|") + ini.erro(),
            QStringLiteral("TEF - REGISTRAR INFORMAÇÕES"), MsgErro);
        return false;
    }
    return true;
}

QString ultimaAdministradoraOperada()
{
    return ArquivoIni(arquivoNaTrabalho(kArquivoTransacoes))
        .valor(QStringLiteral("DadosOperacao"), QStringLiteral("TEF-Ultima_AdmOperada"), QString())
        .trimmed();
}

// Writes the last transaction to the INI and then adds it to the list of payment forms. The INI
// keys are overwritten each time and hold one transaction, while the list gains an entry per call.
// If the INI cannot be saved, the list is not touched.
bool TEF_RegistraTransacao(const QString& header)
{
    EstadoTef& e = estadoTef();
    const QString rede = TEF_NomeAdministradora(e.reg.rede);
    // The result is not checked: a failure here shows its message and the transaction is still
    // recorded.
    TEF_GravaUltimaAdministradora(rede);
    if (header != QLatin1String("CRT") && header != QLatin1String("CHQ"))
        return true;
    const bool crt = header == QLatin1String("CRT");
    const QString documento = crt ? e.cartao.documento : e.cheque.documento;
    const Decimal valor = crt ? e.cartao.valor : e.cheque.valor;
    const QString data = dataTexto(e.reg.dataTransacao);
    const QString hora = horaTexto(e.reg.horaTransacao);
    const QString cv = TEF_NumeroCV(rede, header, valor);
    // Without a coupon number there is no document to link, so nothing more is written and the
    // call counts as success.
    if (documento.trimmed().isEmpty())
        return true;
    ArquivoIni ini(arquivoNaTrabalho(kArquivoTransacoes));
    const QString secao = QStringLiteral("DadosTransacao");
    ini.gravar(secao, QStringLiteral("TEF-Ultimo_Doc_Vinculado"), documento);
    ini.gravar(secao, QStringLiteral("TEF-Ultimo_Doc_Valor"), valor.toString(2));
    ini.gravar(secao, QStringLiteral("TEF-Ultimo_Doc_Administradora"), rede);
    ini.gravar(secao, QStringLiteral("TEF-Ultimo_Doc_DataTransacao"), data);
    ini.gravar(secao, QStringLiteral("TEF-Ultimo_Doc_Horas"), hora);
    ini.gravar(secao, QStringLiteral("TEF-Ultimo_CV"), cv);
    // The sale the card pays, so that the next start can tell whether it stands: the coupon document of a local sale;
    // none for a sale of the remote base, which stands only once it left that base.
    const int linha = e.iLinhaTEFAtual;
    const int chaveVenda = e.origemVenda == QLatin1String("LOCAL") && linha >= 1 && linha <= 99
        ? e.parcelasImp[std::size_t(linha - 1)].chaveVenda
        : 0;
    // The key is written even when empty, so that the key of an earlier sale does not remain
    // beside this transaction's data.
    ini.gravar(secao, kChaveVendaDoCartao, chaveVenda > 0 ? QString::number(chaveVenda) : QString());
    if (!ini.salvar()) {
        ExibeMsg(QStringLiteral("Erro ao gravar dados da transação TEF.|") + ini.erro(),
            QStringLiteral("TEF - REGISTRAR INFORMAÇÕES"), MsgErro);
        return false;
    }
    QString erro;
    if (!Acrescenta_Transacao_Gravada(
            arquivoNaTrabalho(kArquivoFormas), { documento, valor, rede, data, hora, cv }, &erro)) {
        ExibeMsg(QStringLiteral("Erro ao gravar dados da transação TEF.|") + erro,
            QStringLiteral("TEF - REGISTRAR INFORMAÇÕES"), MsgErro);
        return false;
    }
    return true;
}

// Finds the number that identifies the transaction. The NSU of the answer wins; only without it is
// the receipt image searched, using the marker that the network prints before its number. Returns
// empty text when neither gives one.
QString TEF_NumeroCV(const QString& rede, const QString&, const Decimal& valor)
{
    const EstadoTef& e = estadoTef();
    if (!e.reg.nsu.trimmed().isEmpty())
        return e.reg.nsu.trimmed();
    const QString nome = rede.toUpper();
    const QString marcador = nome == QLatin1String("TECBAN")
        ? QStringLiteral("DOC:")
        : (nome == QLatin1String("VISANET") ? QStringLiteral("DOC=") : QStringLiteral("CV:"));
    if (valor == Decimal())
        return {};
    const QString valorTexto = formatarComMascara(valor, QStringLiteral(",##0.00"));
    // Keeps the digits and pads on the left with zeros: "12-34" at width 6 gives "001234". Longer
    // numbers are not cut.
    auto somenteNumeros = [](const QString& t, int largura) {
        QString d;
        for (const QChar c : t) {
            if (c.isDigit())
                d += c;
        }
        return d.rightJustified(largura, QLatin1Char('0'));
    };
    QString candidato;
    for (const QString& linha : lerLinhas(arquivoImagem(e.iTransacaoTEF))) {
        const int pos = linha.indexOf(marcador);
        if (pos >= 0) {
            if (nome == QLatin1String("TECBAN"))
                candidato = somenteNumeros(linha.mid(pos + 5, 10), 6);
            else if (nome == QLatin1String("VISANET"))
                candidato = somenteNumeros(linha.mid(pos + 6, 6), 6);
            else
                candidato = somenteNumeros(linha.mid(21, 14), 12);
        }
        // The number is accepted only once a line with the total shows this sale's amount, so the
        // candidate is the last one seen up to that line. With no such line the result is empty.
        if ((linha.contains(QLatin1String("FINAL")) || linha.contains(QLatin1String("VALOR")))
            && linha.contains(valorTexto))
            return candidato;
    }
    return {};
}

// The temporary image goes only after the confirmation was sent with result 1; the final image
// stays until TEF_ApagaComprovantes removes it.
bool TEF_ConfirmaTransacao(int transacao)
{
    transacao = transacaoValida(transacao);
    if (!TEF_VerificaGerenciadorAtivo(transacao))
        return false;
    if (TEF_EnviaSolicitacao(QStringLiteral("CNF"), transacao) != 1)
        return false;
    apagar(arquivoImagemTemporaria(transacao));
    return true;
}

// Reads the stored answer, sends NCN and tells the operator which transaction it concerned.
// Returns 1 when it was sent or there was nothing to undo, 0 after an error or with an inactive
// manager, and otherwise the code of the step that stopped it.
int TEF_NaoConfirmaTransacao(int transacao)
{
    transacao = transacaoValida(transacao);
    // The lock is an object of the whole function, so input is released on each return and on an
    // exception.
    const EntradaBloqueadaTef bloqueio;
    try {
        if (!TEF_VerificaGerenciadorAtivo(transacao))
            return 0;
        const int copia = TEF_RespostaDaTransacao(transacao);
        if (copia != 1)
            return copia;
        QString nsu, valor, rede;
        for (const QString& l : lerLinhas(arquivoRespostaLocal(transacao))) {
            const QString chave = chaveDaLinha(l);
            if (chave == QLatin1String("012-000"))
                nsu = valorDaLinha(l);
            else if (chave == QLatin1String("003-000"))
                valor = valorDaLinha(l);
            else if (chave == QLatin1String("010-000"))
                rede = valorDaLinha(l);
        }
        // An answer with no NSU, value or network describes no transaction, so nothing is sent and
        // no notice appears.
        if (nsu.isEmpty() && valor.isEmpty() && rede.isEmpty())
            return 1;
        const int resultado = TEF_EnviaSolicitacao(QStringLiteral("NCN"), transacao);
        QStringList aviso = { QStringLiteral("Transação cancelada! "), QStringLiteral("Nr. Documento: ") + nsu,
            QStringLiteral("Rede ........: ") + rede };
        // The manager sends the value in hundredths: "12345" stands for 123.45. Text that cannot
        // be parsed becomes zero, and the notice then omits the value line.
        const Decimal v = Decimal::parse(valor).value_or(Decimal());
        if (v != Decimal())
            aviso << QStringLiteral("Valor .......: ")
                    + formatarComMascara(v * Decimal::fromString(u"0.01"), QStringLiteral(",##0.00"));
        {
            // The operator reads the notice with the keyboard free.
            bloquearEntradaTef(false);
            ExibeMsg(aviso.join(QLatin1Char('|')), QStringLiteral("TEF - NCN TRANSAÇÃO"), MsgAviso);
            bloquearEntradaTef(true);
        }
        // The count drops only after a sent NCN, so it goes on matching the TEF lines still in
        // force.
        if (resultado == 1)
            --estadoTef().iQtdeFormasTEF;
        return resultado;
    } catch (const std::exception& erro) {
        erroBox(erro, QStringLiteral("TEF - NÃO CONFIRMAÇÃO DE OPERAÇÃO"));
        return 0;
    }
}

int TEF_FinalizaArquivos(int transacao)
{
    TEF_ApagaArquivosTroca(transacao);
    apagar(arquivoBackupResposta(transacao));
    return 1;
}

// Counts the sale's TEF lines, or with tef false all its other lines: one cash and two card lines
// give 2 and 1. It returns 0 for a key that is not positive and also when the remote base cannot
// be read, so 0 does not prove that the sale has no such lines.
int TEF_ContaFormasPagamento(bool tef, int chaveVenda)
{
    if (chaveVenda <= 0)
        return 0;
    if (tef && !TEF_Habilitado())
        return 0;
    if (estadoTef().origemVenda == QLatin1String("REMOTO")) {
        BaseRemotaVenda* base = baseRemotaVenda();
        if (!base) {
            avisarRemotoIndisponivel();
            return 0;
        }
        std::vector<PagamentoRemoto> linhas;
        if (!lerRemoto([&] { return base->pagamentos(chaveVenda); }, linhas,
                QStringLiteral("TEF_TEMPO_TEF_MS_FORMAR_PAGTO"), QStringLiteral("MSG-15052015083143x")))
            return 0;
        int n = 0;
        for (const PagamentoRemoto& p : linhas) {
            // Comparing the membership test with tef serves both counts in one condition. Rows
            // with plan code 0 belong to neither.
            if (p.codigoPlano != 0 && kNaturezasTef.contains(p.natureza.trimmed()) == tef)
                ++n;
        }
        return n;
    }
    // The coalesce matters for the "not" form: a null nature would make the condition null and
    // drop the row, whereas as empty text it counts as a non-TEF line.
    QSqlQuery q = Executa_Select(QStringLiteral("select count(*) from VEN_PLANO V join PLANOS_PG P on "
                                                "P.CODIGO_PLANO = V.CODIGO_PLANO where V.CHAVE_TABELA = ? and ")
            + (tef ? QString() : QStringLiteral("not "))
            + QStringLiteral("(coalesce(P.NATUREZA, '') in ('CHQ C/CONS.', 'CARTAO DEB', 'CARTAO CRE'))"),
        { chaveVenda });
    return q.next() ? q.value(0).toInt() : 0;
}

// The sale's first payment line decides the network: the lowest ORDEM locally, the first row
// returned remotely. An unreachable remote base gives Redecard.
int TEF_AdministradoraDaVenda(int chaveVenda)
{
    if (estadoTef().origemVenda == QLatin1String("REMOTO")) {
        BaseRemotaVenda* base = baseRemotaVenda();
        if (!base)
            return RedeRedecard;
        std::vector<PagamentoRemoto> linhas;
        if (!lerRemoto([&] { return base->pagamentos(chaveVenda); }, linhas,
                QStringLiteral("TEF_TEMPO_TEF_MS_ADMTEF_VENDA"), QStringLiteral("MSG-14052015230840x")))
            return RedeRedecard;
        return TEF_IndiceAdministradora(linhas.empty() ? QString() : linhas.front().administradoraTef);
    }
    QSqlQuery q = Executa_Select(
        QStringLiteral("select first 1 ADMINISTRADORA_TEF from VEN_PLANO where CHAVE_TABELA = ? order by ORDEM"),
        { chaveVenda });
    return TEF_IndiceAdministradora(q.next() ? q.value(0).toString() : QString());
}

// TECBAN is served by kind 1 and HCARD by kind 2; every other name, including an empty one when
// nothing was recorded yet, goes to kind 0.
int TEF_TipoGerenciador(const QString& rede)
{
    const QString nome = (rede.trimmed().isEmpty() ? ultimaAdministradoraOperada() : rede).trimmed().toUpper();
    if (nome == QLatin1String("TECBAN"))
        return 1;
    if (nome == QLatin1String("HCARD"))
        return 2;
    return 0;
}

// Not a full inverse of TEF_TipoGerenciador: kind 0 serves several networks, so VISANET leads to
// kind 0 and back to Redecard.
int TEF_AdministradoraDoGerenciador(int tipo)
{
    return tipo == 1 ? RedeTecban : (tipo == 2 ? RedeHcard : RedeRedecard);
}

bool TEF_LiberaImpressora(bool liberar)
{
    // Freeing the printer cancels a coupon that is still open, but closes an open linked receipt
    // normally. With false nothing is done, and the result is true either way.
    if (liberar) {
        if (ECF_CupomAberto())
            ECF_CancelaUltimoCupom(nullptr);
        if (ECF_ComprovanteVinculadoAberto())
            ECF_FechaComprovanteVinculado();
    }
    return true;
}

// The first argument has no effect; each call removes the image of one transaction.
void TEF_ApagaComprovantes(int, int transacao)
{
    apagar(arquivoImagem(transacao));
}

bool Plano_E_Cartao(int codigoPlano)
{
    // The prefix test covers both debit and credit, and each call queries PLANOS_PG again.
    return naturezaPlano(codigoPlano).startsWith(QLatin1String("CARTAO"));
}

bool Plano_E_Cheque_Consulta(int codigoPlano)
{
    return naturezaPlano(codigoPlano) == QLatin1String("CHQ C/CONS.");
}

} // namespace pellurix::tef
