/*
 * Exchanges text files with the TEF manager of the selected network: a request goes into its REQ
 * folder, and a status and an answer come back in RESP. TEF_EnviaSolicitacao drives it, composing
 * the lines from estadoTef with TEF_GravaCampo, waiting for the status and, for an operation the
 * operator carries out, for the answer, which TEF_ArmazenaCampo puts back into the state's record.
 * An approved answer is left on disk for a later CNF or NCN to take, which lets the recovery find
 * a transaction left open. Select the manager first, as the exchange folders follow from that
 * choice.
 */
#include "devices/tef/TrocaTef.h"

#include "devices/tef/ArquivosTef.h"
#include "devices/tef/ConfiguracaoTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/MensagemTef.h"
#include "devices/tef/TelasTef.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <map>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <sys/types.h>
#endif

namespace pellurix::tef {

namespace {
// The position is the network index kept in the record, so the order has to agree with
// RedeRedecard, RedeTecban and RedeGetnet; selecionarGerenciador also compares indexes by size to
// pick the manager.
const QStringList kRedes = { QStringLiteral("AMEX"), QStringLiteral("REDECARD"), QStringLiteral("VISANET"),
    QStringLiteral("TECBAN"), QStringLiteral("HCARD"), QStringLiteral("GETNET") };

// Processes of managers this program started, by kind.
std::map<int, qint64>& iniciados()
{
    static std::map<int, qint64> pids;
    return pids;
}

// Falls back to the folder of manager 0 when asked before any selection, so paths can be built
// without selecionarGerenciador. Only the folder is set; the mirror is filled in by espelho.
GerenciadorSelecionado& gerenciador()
{
    EstadoTef& e = estadoTef();
    if (!e.gerenciadorSelecionado) {
        e.gerenciador.pasta = pastaGerenciador(0);
        e.gerenciadorSelecionado = true;
    }
    return e.gerenciador;
}

QString espelho()
{
    GerenciadorSelecionado& g = gerenciador();
    if (g.pastaEspelho.isEmpty())
        g.pastaEspelho = TEF_PastaTrabalho() + nomeGerenciador(0) + QLatin1Char('\\');
    return g.pastaEspelho;
}

QString arquivoGerenciador(const QString& sub, const QString& nome)
{
    return arquivoNaPasta(gerenciador().pasta + sub, nome);
}

QString arquivoEspelho(const QString& sub, const QString& nome)
{
    return arquivoNaPasta(espelho() + sub, nome);
}

QString extensao(int transacao)
{
    return numeroArquivo(transacao);
}

QString corta(const QString& texto, int tamanho)
{
    return texto.left(tamanho);
}

// ddmmyyyy or dd/mm/yyyy into a date; blank or zero gives no date.
QDate lerData(QString texto)
{
    // With the separators gone, both forms read by position: 25/12/2024 becomes 25122024. A
    // two-digit year is split at 50, so 251224 is 2024 and 251275 is 1975. Numbers that make no
    // real day give an invalid QDate, which escreverData writes as blank.
    texto.remove(QLatin1Char(',')).remove(QLatin1Char('.')).remove(QLatin1Char('/'));
    texto = texto.trimmed();
    if (texto.isEmpty() || texto == QLatin1String("00000000") || texto == QLatin1String("000000"))
        return {};
    const int dia = texto.mid(0, 2).toInt();
    const int mes = texto.mid(2, 2).toInt();
    int ano = texto.mid(4, 4).toInt();
    if (texto.mid(4).size() <= 2)
        ano += ano < 50 ? 2000 : 1900;
    return QDate(ano, mes, dia);
}

// Reads at positions 0, 3 and 6, so it needs a separator between the parts: 14:05:09 works, and
// six bare digits have to be split before the call, as TEF_ArmazenaCampo does. Missing parts count
// as zero, so 14:05 gives 14:05:00.
QTime lerHora(const QString& texto)
{
    auto parte = [&](int inicio) {
        const QString p = texto.mid(inicio, 2).trimmed();
        return p.isEmpty() ? 0 : p.toInt();
    };
    int h = parte(0);
    if (h > 24)
        h = 0;
    return QTime(h, parte(3), parte(6));
}

QString escreverData(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString();
}

// Exactly midnight is taken as no time and written blank, the same as an invalid time.
QString escreverHora(const QTime& t)
{
    return (t.isValid() && t != QTime(0, 0)) ? t.toString(QStringLiteral("HHmmss")) : QString();
}

Decimal numeroDoTexto(const QString& texto)
{
    return Decimal::parse(texto.trimmed()).value_or(Decimal());
}

bool ehUmDe(const QString& header, std::initializer_list<const char*> headers)
{
    for (const char* h : headers) {
        if (header == QLatin1String(h))
            return true;
    }
    return false;
}

// The answer is taken: its first line is the header's, and its identification (when given) the request's.
bool respostaConfere(const QStringList& linhas, const QString& header, qint64 identificacao)
{
    if (linhas.isEmpty() || linhas.first().trimmed() != QStringLiteral("000-000 = ") + header)
        return false;
    // Tells an answer to an earlier request apart: waiting for number 57, a second line "001-000 =
    // 56" is refused. When the second line carries another key, the header alone decides.
    if (linhas.size() > 1 && chaveDaLinha(linhas.at(1)) == QLatin1String("001-000"))
        return valorDaLinha(linhas.at(1)).toLongLong() == identificacao;
    return true;
}

void mostrarErro(const std::exception& erro, const QString& titulo)
{
    ExibeMsg(textoDoErro(erro), titulo, MsgErro);
}

// Turns a failed step into an Erro. The text is taken by reference, so a caller may pass the
// variable that the checked call fills in; it is read only after that call has returned.
void exigir(bool ok, const QString& texto)
{
    if (!ok)
        throw Erro(texto);
}

// Starts the manager detached, so it goes on running when this program ends, and notes its process
// id for encerrarIniciado. The first item of programaGerenciador is the program, so the list must
// not be empty. The id replaces one already noted for the kind, so an earlier process has to be
// ended first.
bool iniciarGerenciador(int tipo, QString* erro)
{
    const QStringList programa = programaGerenciador(tipo);
    qint64 pid = 0;
    QProcess processo;
    processo.setProgram(local(programa.first()));
    processo.setArguments(programa.mid(1));
    processo.setWorkingDirectory(local(pastaGerenciador(tipo)));
    if (!processo.startDetached(&pid)) {
        if (erro)
            *erro = processo.errorString();
        return false;
    }
    iniciados()[tipo] = pid;
    return true;
}

// Does nothing for a kind not started here. Windows ends the process at once, with no chance to
// finish its work, while elsewhere SIGTERM asks it to stop. The entry is dropped in both cases, so
// a second call has no effect.
void encerrarIniciado(int tipo)
{
    const auto it = iniciados().find(tipo);
    if (it == iniciados().end())
        return;
#ifdef Q_OS_WIN
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(it->second))) {
        TerminateProcess(h, 0);
        CloseHandle(h);
    }
#else
    ::kill(static_cast<pid_t>(it->second), SIGTERM);
#endif
    iniciados().erase(it);
}
} // namespace

QString TEF_NomeAdministradora(int indice)
{
    return (indice >= 0 && indice < kRedes.size()) ? kRedes.at(indice) : QString();
}

// Ignores case and outer spaces, so " visanet " gives 2. An unknown or blank name falls to
// RedeRedecard, and the caller gets no sign that it was not found.
int TEF_IndiceAdministradora(const QString& nome)
{
    const int i = kRedes.indexOf(nome.trimmed().toUpper());
    return i < 0 ? RedeRedecard : i;
}

// The key is the first seven characters, 003-000 in "003-000 = 4590". For 019, 020, 021 and 029 it
// is cut to three, so numbered lines such as 019-001 and 019-002 compare as one key; lerResposta
// relies on that for the installments.
QString chaveDaLinha(const QString& linha)
{
    const QString t = linha.trimmed();
    const QString tres = t.left(3);
    if (tres == QLatin1String("019") || tres == QLatin1String("020") || tres == QLatin1String("021")
        || tres == QLatin1String("029"))
        return tres;
    return t.left(7);
}

// Skips the seven characters of the key and the three of " = ", so "003-000 = 4590" gives 4590.
// The line has to start with its key, as leading spaces would shift the cut.
QString valorDaLinha(const QString& linha)
{
    return linha.mid(10).trimmed();
}

// The request carries amounts in cents without a separator: 45.90 becomes 4590. TEF_ArmazenaCampo
// turns field 003-000 back by multiplying by 0.01.
QString valorSemVirgula(const Decimal& valor)
{
    QString s = valor.toString(2);
    s.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return s;
}

QString arquivoNaTrabalho(const QString& nome)
{
    return arquivoNaPasta(TEF_PastaTrabalho(), nome);
}

// One fixed name whatever the transaction, so the folder holds a single answer;
// arquivoRespostaLocal is what keeps one per transaction.
QString arquivoRespostaGerenciador()
{
    return arquivoGerenciador(QStringLiteral("RESP\\"), QStringLiteral("IntPos.001"));
}

QString arquivoRespostaLocal(int transacao)
{
    return arquivoEspelho(QStringLiteral("RESP\\"), QStringLiteral("IntPos.") + extensao(transacao));
}

QString arquivoBackupResposta(int transacao)
{
    return arquivoNaTrabalho(QStringLiteral("IntPos.") + extensao(transacao));
}

QString arquivoImagem(int transacao)
{
    const QString n = extensao(transacao);
    return arquivoNaTrabalho(QStringLiteral("TEF") + n + QLatin1Char('_') + n + QStringLiteral(".Imp"));
}

QString arquivoImagemTemporaria(int transacao)
{
    return arquivoNaTrabalho(QStringLiteral("TEF") + extensao(transacao) + QStringLiteral(".Imp"));
}

QString arquivoParcelas(int transacao)
{
    return arquivoNaTrabalho(QStringLiteral("TEF") + extensao(transacao) + QStringLiteral("Parc.txt"));
}

// Gives the stored serial number without moving it. When the file or the key is missing, 1 is
// written and returned. Text that is not a number, or a file error, is shown to the operator and
// gives -1, which TEF_ProximoNSU takes as failure.
int TEF_LeNSU()
{
    try {
        ArquivoIni ini(arquivoNaTrabalho(QStringLiteral("Tefserial.conf")));
        exigir(ini.erro().isEmpty(), ini.erro());
        const auto valor = ini.valor(QStringLiteral("SERIAL"), QStringLiteral("NSU"));
        if (!ini.existe() || !valor) {
            // A counter file without its key starts again at 1, as a missing file does.
            ini.gravar(QStringLiteral("SERIAL"), QStringLiteral("NSU"), QStringLiteral("1"));
            exigir(ini.salvar(), ini.erro());
            return 1;
        }
        bool ok = false;
        const int nsu = valor->trimmed().toInt(&ok);
        exigir(ok, QStringLiteral("Valor de NSU inválido: ") + *valor);
        return nsu;
    } catch (const std::exception& erro) {
        mostrarErro(erro, QStringLiteral("TEF - RETORNO DA VÁRIAVEL NSU PELLURIX"));
        return -1;
    }
}

// With avancar the stored number goes up by one and the new one is returned; without it the last
// number is given again. With no counter file yet, TEF_LeNSU stores 1, so the first request that
// advances gets 2.
int TEF_ProximoNSU(bool avancar)
{
    int nsu = TEF_LeNSU();
    if (nsu < 0) {
        ExibeMsg(QStringLiteral("NSU - \"Número Sérial Único\" inválido"), QStringLiteral("TEF N.S.U."), MsgAviso);
        return 0;
    }
    if (avancar) {
        ++nsu;
        ArquivoIni ini(arquivoNaTrabalho(QStringLiteral("Tefserial.conf")));
        ini.gravar(QStringLiteral("SERIAL"), QStringLiteral("NSU"), QString::number(nsu));
        ini.salvar();
    }
    return nsu;
}

// Points the exchange at the manager of the network: below RedeTecban it is kind 0, RedeTecban
// itself kind 1 and above it kind 2. Getnet leaves the earlier selection as it was.
void selecionarGerenciador(int rede)
{
    if (rede == RedeGetnet)
        return;
    const int tipo = rede < RedeTecban ? 0 : (rede == RedeTecban ? 1 : 2);
    GerenciadorSelecionado& g = gerenciador();
    g.tipo = tipo;
    g.pasta = pastaGerenciador(tipo);
    g.tituloJanela = tituloGerenciador(tipo);
    g.pastaEspelho = TEF_PastaTrabalho() + nomeGerenciador(tipo) + QLatin1Char('\\');
    // Only the mirror's root is tested, so REQ and RESP are created together with it and not one
    // by one when the root is already there.
    if (!QDir(local(g.pastaEspelho)).exists()) {
        plataforma::criarPastas(g.pastaEspelho + QStringLiteral("REQ"));
        plataforma::criarPastas(g.pastaEspelho + QStringLiteral("RESP"));
    }
}

// Builds one whole line for a key, or an empty text when the header does not carry that key. A
// field that is carried but has no value still gives a line, such as "008-000 = ", so
// TEF_EnviaSolicitacao sends it. A CRT of 45.90 gives "003-000 = 4590".
QString TEF_GravaCampo(const QString& header, const QString& chave)
{
    const EstadoTef& e = estadoTef();
    const bool crt = header == QLatin1String("CRT");
    const bool chq = header == QLatin1String("CHQ");
    const bool cnc = header == QLatin1String("CNC");
    const bool confirma = header == QLatin1String("CNF") || header == QLatin1String("NCN");
    auto linha = [&](const QString& valor) { return chave + QStringLiteral(" = ") + valor; };
    auto doisDigitos = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (chave == QLatin1String("002-000") && (crt || chq))
        return linha(corta(crt ? e.cartao.documento : e.cheque.documento, 12));
    if (chave == QLatin1String("003-000") && (crt || chq || cnc))
        return linha(valorSemVirgula(crt ? e.cartao.valor : (chq ? e.cheque.valor : e.cancelamento.valor)));
    if (chave == QLatin1String("004-000") && crt)
        return linha(e.cartao.moeda == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    if (chq) {
        const PedidoCheque& c = e.cheque;
        if (chave == QLatin1String("005-000"))
            return linha(corta(c.cmc7, 70));
        if (chave == QLatin1String("006-000"))
            return linha(c.tipoPessoa == 0 ? QStringLiteral("J") : QStringLiteral("F"));
        if (chave == QLatin1String("007-000"))
            return linha(corta(c.documentoPessoa, 16));
        if (chave == QLatin1String("008-000"))
            return linha(escreverData(c.dataCheque));
        if (chave == QLatin1String("033-000"))
            return linha(corta(c.banco, 4));
        if (chave == QLatin1String("034-000"))
            return linha(corta(c.agencia, 20));
        if (chave == QLatin1String("035-000"))
            return linha(doisDigitos(c.digitoAgencia));
        if (chave == QLatin1String("036-000"))
            return linha(corta(c.conta, 20));
        if (chave == QLatin1String("037-000"))
            return linha(doisDigitos(c.digitoConta));
        if (chave == QLatin1String("038-000"))
            return linha(corta(c.numeroCheque, 20));
        if (chave == QLatin1String("039-000"))
            return linha(doisDigitos(c.digitoCheque));
    }
    if (cnc) {
        const PedidoCancelamento& c = e.cancelamento;
        if (chave == QLatin1String("010-000"))
            return linha(TEF_NomeAdministradora(c.rede));
        if (chave == QLatin1String("012-000") || chave == QLatin1String("025-000"))
            return linha(corta(c.nsu, 12));
        if (chave == QLatin1String("022-000"))
            return linha(escreverData(e.reg.dataTransacao));
        if (chave == QLatin1String("023-000"))
            return linha(escreverHora(e.reg.horaTransacao));
        if (chave == QLatin1String("026-000"))
            return linha((c.data.isValid() ? c.data.toString(QStringLiteral("ddMM")) : QString())
                + (c.hora.isValid() ? c.hora.toString(QStringLiteral("HHmmss")) : QString()));
    }
    // Confirmations describe the transaction as the manager answered it, so they read the record
    // and not a request. TEF_EnviaSolicitacao has to load the stored answer into it before asking
    // for these lines.
    if (confirma) {
        if (chave == QLatin1String("010-000"))
            return linha(TEF_NomeAdministradora(e.reg.rede));
        if (chave == QLatin1String("012-000"))
            return linha(e.reg.nsu);
        if (chave == QLatin1String("027-000"))
            return linha(corta(e.reg.finalizacao, 30));
    }
    return {};
}

// Stores one field in the record. The header is the one of the request, and it decides which keys
// count: with CNF or NCN the document and the amount are passed over. Unknown keys are ignored,
// and nothing is cleared here, so a key the answer lacks leaves the former value standing.
void TEF_ArmazenaCampo(const QString& header, const QString& chave, const QString& valor)
{
    RegGeralTef& r = estadoTef().reg;
    const bool crtChq = ehUmDe(header, { "CRT", "CHQ" });
    const bool chq = header == QLatin1String("CHQ");
    const QString k = chave;
    if (k == QLatin1String("000-000"))
        r.header = valor.toUpper().left(3);
    else if (k == QLatin1String("001-000"))
        r.identificacao = valor.toLongLong();
    else if (k == QLatin1String("002-000") && crtChq)
        r.documento = valor.left(12);
    else if (k == QLatin1String("003-000") && ehUmDe(header, { "CRT", "CHQ", "CNC" }))
        r.valor = numeroDoTexto(valor) * Decimal::fromString(u"0.01");
    else if (k == QLatin1String("004-000") && header == QLatin1String("CRT"))
        r.moeda = valor == QLatin1String("1") ? 1 : 0;
    else if (k == QLatin1String("005-000") && chq)
        r.cmc7 = valor.left(70);
    else if (k == QLatin1String("006-000") && chq)
        r.tipoPessoa = valor == QLatin1String("J") ? 0 : 1;
    else if (k == QLatin1String("007-000") && chq)
        r.documentoPessoa = valor.left(16);
    else if (k == QLatin1String("008-000") && chq)
        r.dataCheque = lerData(valor);
    else if (k == QLatin1String("009-000"))
        r.status = valor.left(3);
    else if (k == QLatin1String("010-000"))
        r.rede = TEF_IndiceAdministradora(valor);
    else if (k == QLatin1String("011-000"))
        r.tipoTransacao = valor.toLongLong();
    else if (k == QLatin1String("012-000"))
        r.nsu = valor;
    else if (k == QLatin1String("013-000"))
        r.autorizacao = valor.toLongLong();
    else if (k == QLatin1String("014-000"))
        r.lote = valor.toLongLong();
    else if (k == QLatin1String("015-000"))
        r.horaHost = valor.left(10);
    else if (k == QLatin1String("016-000"))
        r.horaLocal = valor.left(10);
    else if (k == QLatin1String("017-000"))
        r.financiamento = valor == QLatin1String("1") ? 1 : 0;
    else if (k == QLatin1String("018-000"))
        r.quantidadeParcelas = valor.toInt();
    else if (k == QLatin1String("022-000"))
        r.dataTransacao = lerData(valor);
    else if (k == QLatin1String("023-000"))
        r.horaTransacao = lerHora(valor.size() == 6
                ? valor.left(2) + QLatin1Char(':') + valor.mid(2, 2) + QLatin1Char(':') + valor.mid(4, 2)
                : valor);
    else if (k == QLatin1String("024-000"))
        r.dataPreDatado = lerData(valor);
    else if (k == QLatin1String("025-000") && header == QLatin1String("CNC"))
        r.nsuCancelada = valor.left(12);
    else if (k == QLatin1String("026-000") && header == QLatin1String("CNC")) {
        r.dataCancelada = lerData(valor.left(6));
        r.horaCancelada = QTime(valor.mid(6, 2).toInt(), valor.mid(8, 2).toInt(), 0);
    } else if (k == QLatin1String("027-000"))
        r.finalizacao = valor.left(30);
    else if (k == QLatin1String("028-000"))
        r.linhasComprovante = valor.toInt();
    else if (k == QLatin1String("030-000"))
        r.mensagem = valor.left(40);
    else if (k == QLatin1String("031-000"))
        r.mensagem2 = valor.left(40);
    else if (chq && k == QLatin1String("033-000"))
        r.banco = valor.left(4);
    else if (chq && k == QLatin1String("034-000"))
        r.agencia = valor.left(20);
    else if (chq && k == QLatin1String("035-000"))
        r.digitoAgencia = valor.toInt();
    else if (chq && k == QLatin1String("036-000"))
        r.conta = valor.left(20);
    else if (chq && k == QLatin1String("037-000"))
        r.digitoConta = valor.toInt();
    else if (chq && k == QLatin1String("038-000"))
        r.numeroCheque = valor.left(20);
    else if (chq && k == QLatin1String("039-000"))
        r.digitoCheque = valor.toInt();
    else if (k == QLatin1String("999-999"))
        r.fim = valor.toLongLong();
}

// Copies the manager's answer to the transaction's local file when there is one, then decides by
// the local file alone. So 1 can also mean a copy left from before, and an empty file counts as no
// answer. The first parameter has no effect.
int TEF_CopiaResposta(bool, int transacao)
{
    const QString gerenciadorResp = arquivoRespostaGerenciador();
    const QString localResp = arquivoRespostaLocal(transacao);
    if (existe(gerenciadorResp))
        copiar(gerenciadorResp, localResp);
    return (existe(localResp) && tamanho(localResp) > 0) ? 1 : 0;
}

// Looks at the transaction's own copy first: the manager's folder has one answer, which may belong
// to a later transaction, and copying it over would confirm or undo the wrong one.
int TEF_RespostaDaTransacao(int transacao)
{
    const QString local = arquivoRespostaLocal(transacao);
    if (existe(local) && tamanho(local) > 0)
        return 1;
    return TEF_CopiaResposta(true, transacao);
}

int TEF_EnviaSolicitacao(const QString& header, int transacao)
{
    transacao = transacaoValida(transacao);
    const QString tmp = arquivoEspelho(QStringLiteral("REQ\\"), QStringLiteral("IntPos.tmp"));
    QString erroArquivo;
    // An empty file is written first, so a wrong path stops the request before a number is used or
    // a stored answer is deleted.
    if (!gravarLinhas(tmp, {}, false, &erroArquivo)) {
        ExibeMsg(QStringLiteral("Caminho TEF:") + tmp + QLatin1Char('|') + erroArquivo,
            QStringLiteral("TEF - CRIAR ARQUIVO DE SOLICITAÇÃO DE TAREFA (INTPOS.TMP)"), MsgErro);
        return 0;
    }
    try {
        if (ehUmDe(header, { "CNF", "NCN" }) && TEF_RespostaDaTransacao(transacao) == 1) {
            const QString localResp = arquivoRespostaLocal(transacao);
            // The fields go into the record before the files are deleted, as TEF_GravaCampo takes
            // the network, NSU and finalization from it. Once the copies are gone, the recovery no
            // longer finds this transaction waiting.
            for (const QString& l : lerLinhas(localResp))
                TEF_ArmazenaCampo(header, chaveDaLinha(l), valorDaLinha(l));
            apagar(localResp);
            apagar(arquivoBackupResposta(transacao));
            apagar(arquivoRespostaGerenciador());
        }
        // Only new operations move the number on. ATV, CNF and NCN go out with the last one: right
        // after a sale numbered 57, its CNF carries 57 too.
        const bool novo = ehUmDe(header, { "CHQ", "CRT", "CNC", "ADM" });
        const qint64 identificacao = TEF_ProximoNSU(novo);
        QStringList linhas
            = { QStringLiteral("000-000 = ") + header, QStringLiteral("001-000 = ") + QString::number(identificacao) };
        // The keys are tried in the order they are written, and TEF_GravaCampo returns nothing for
        // those the header does not use; a CRT keeps 002-000, 003-000 and 004-000. A key added
        // there must be added here as well, or it is never sent.
        static const QStringList chaves = { QStringLiteral("002-000"), QStringLiteral("003-000"),
            QStringLiteral("004-000"), QStringLiteral("005-000"), QStringLiteral("006-000"), QStringLiteral("007-000"),
            QStringLiteral("008-000"), QStringLiteral("010-000"), QStringLiteral("012-000"), QStringLiteral("022-000"),
            QStringLiteral("023-000"), QStringLiteral("025-000"), QStringLiteral("026-000"), QStringLiteral("027-000"),
            QStringLiteral("033-000"), QStringLiteral("034-000"), QStringLiteral("035-000"), QStringLiteral("036-000"),
            QStringLiteral("037-000"), QStringLiteral("038-000"), QStringLiteral("039-000") };
        for (const QString& chave : chaves) {
            const QString l = TEF_GravaCampo(header, chave);
            if (!l.isEmpty())
                linhas << l;
        }
        linhas << QStringLiteral("999-999 = 0");
        exigir(gravarLinhas(tmp, linhas, true, &erroArquivo), erroArquivo);
        // A leftover answer would be picked up at the first look of the wait, so it goes before
        // the manager gets the request.
        if (header == QLatin1String("CRT"))
            apagar(arquivoRespostaGerenciador());
        // The manager takes the request whole: written under another name in its folder and renamed.
        exigir(copiar(tmp, arquivoGerenciador(QStringLiteral("REQ\\"), QStringLiteral("IntPos.001")), &erroArquivo),
            erroArquivo);
        apagar(tmp);
        const int status = TEF_AguardaStatus(header, identificacao);
        if (status != 1)
            return status;
        // These four have an answer to wait for. For ATV, CNF and NCN the status is already the
        // whole reply.
        if (ehUmDe(header, { "ADM", "CHQ", "CRT", "CNC" }))
            return TEF_AguardaResposta(header, identificacao, transacao);
        return 1;
    } catch (const std::exception& erro) {
        mostrarErro(erro, QStringLiteral("TEF - REGISTRAR SOLICITAÇÃO DA OPERAÇÃO"));
        return 0;
    }
}

// Waits for the manager to acknowledge the request with IntPos.Sts. Silence and a status that
// belongs to another request end in the same notice and 0.
int TEF_AguardaStatus(const QString& header, qint64 identificacao)
{
    try {
        const int limite = configNum(QStringLiteral("TEF-TempoEsperaRespostaGP"));
        const QString sts = arquivoGerenciador(QStringLiteral("RESP\\"), QStringLiteral("IntPos.Sts"));
        QElapsedTimer relogio;
        relogio.start();
        // elapsed() / 1000 drops the fraction, so a limit of 7 keeps looking until 8 seconds have
        // passed.
        bool achou = existe(sts);
        // A short pause between looks: the manager writes the status in its own time.
        while (!achou && relogio.elapsed() / 1000 <= limite) {
            QThread::msleep(20);
            achou = existe(arquivoGerenciador(QStringLiteral("RESP\\"), QStringLiteral("IntPos.Sts")));
        }
        bool confere = false;
        if (achou) {
            const QString arquivo = arquivoGerenciador(QStringLiteral("RESP\\"), QStringLiteral("IntPos.Sts"));
            QStringList linhas;
            // The file can be seen before its text is in it, so an empty read is tried again, up
            // to 50 times 20 ms, about one second.
            for (int tentativa = 0; tentativa < 50; ++tentativa) {
                linhas = lerLinhas(arquivo);
                if (!linhas.isEmpty())
                    break;
                QThread::msleep(20);
            }
            confere = respostaConfere(linhas, header, identificacao);
            // Deleted whether it matched or not, since the next request would otherwise find it at
            // once and stop waiting for its own.
            apagar(arquivo);
        }
        if (!confere) {
            ExibeMsg(
                QStringLiteral("Não houve resposta do Gerenciador Padrão"), QStringLiteral("TEF - ATIVAÇÃO"), MsgAviso);
            return 0;
        }
        return 1;
    } catch (const std::exception& erro) {
        mostrarErro(erro, QStringLiteral("TEF - CONFIRMAÇÃO DE PARÂMETROS RETORNADOS VIA (INTPOS.STS)"));
        return 0;
    }
}

namespace {
// Reads the accepted answer into the record and writes the installments file.
void lerResposta(const QStringList& linhas, const QString& header, int transacao)
{
    RegGeralTef& r = estadoTef().reg;
    // Starts at 1, as respostaConfere has already checked the header line. The index also moves
    // inside the installment loop, so the outer loop goes on after the lines taken there.
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString chave = chaveDaLinha(linhas.at(i));
        const QString valor = valorDaLinha(linhas.at(i));
        TEF_ArmazenaCampo(header, chave, valor);
        if (chave != QLatin1String("018-000"))
            continue;
        QStringList parcelas;
        const int n = r.quantidadeParcelas;
        for (int p = 1; p <= n; ++p) {
            ParcelaTef parcela;
            // Each installment takes up to three lines, in the order 019, 020, 021. A 028-000 met
            // among them is still stored, because TEF_AguardaResposta tests the receipt line
            // count; other keys found there are passed over.
            for (int j = 0; j < 3 && i + 1 < linhas.size(); ++j) {
                const QString linha = linhas.at(++i);
                const QString k = chaveDaLinha(linha);
                const QString v = valorDaLinha(linha);
                if (j == 0 && k == QLatin1String("019"))
                    parcela.data = lerData(v);
                else if (j == 1 && k == QLatin1String("020"))
                    parcela.valor = numeroDoTexto(v);
                else if (j == 2 && k == QLatin1String("021"))
                    parcela.nsu = v.toLongLong();
                else if (k == QLatin1String("028-000"))
                    TEF_ArmazenaCampo(header, k, v);
            }
            // Installments past 99 are read so that the position stays right, but not stored:
            // index 98 is the last one written.
            if (p > 99)
                continue;
            r.parcelas[p - 1] = parcela;
            // Installments without an amount or an NSU stay in the record but out of the file. A
            // line starts with the two-digit number and the date as ddMMyy, so the second one, due
            // on 5 March 2024, begins 02050324; the NSU at its end is padded to 12 characters.
            if (parcela.valor != Decimal() && parcela.nsu != 0) {
                const QString data = parcela.data.isValid() ? parcela.data.toString(QStringLiteral("ddMM"))
                        + QStringLiteral("%1").arg(parcela.data.year() % 100, 2, 10, QLatin1Char('0'))
                                                            : QString();
                parcelas << QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')) + data + valorSemVirgula(parcela.valor)
                        + QString::number(parcela.nsu).leftJustified(12, QLatin1Char(' '));
            }
        }
        gravarLinhas(arquivoParcelas(transacao), parcelas, false);
    }
}
} // namespace

// Waits without a time limit while the operator works in the manager: only an accepted answer, a
// stop or an exception ends it. It returns 1 for a status of 0, with the answer left in the
// manager's folder, and 0 otherwise.
int TEF_AguardaResposta(const QString& header, qint64 identificacao, int transacao)
{
    const TelasTef& telas = telasTef();
    try {
        const int intervalo = intervaloMs(QStringLiteral("TEF_TEMPO_TEF_MS_PROCURANDO_INTPOS"), 1000);
        while (true) {
            ativarJanelaTef(gerenciador().tituloJanela);
            telas.mostrarAguardeEncer(QStringLiteral("Usuário efetuar Transação de TEF"));
            bool chegou = false;
            while (!chegou) {
                // The pause comes before each look, so an answer is noticed up to one interval
                // late. The stop is tested first and wins when both have happened.
                QThread::msleep(static_cast<unsigned long>(intervalo));
                if (telas.parado()) {
                    telas.fecharAguardeEncer();
                    ExibeMsg(QStringLiteral("Transação cancelada pelo operador."),
                        QStringLiteral("AGUARDANDO OPERADOR FINALIZAR TEF"), MsgAviso);
                    return 0;
                }
                chegou = existe(arquivoRespostaGerenciador());
            }
            telas.fecharAguardeEncer();
            // Backs up what the local file held before; the answer just received is still only in
            // the manager's folder.
            if (ehUmDe(header, { "CNF", "CHQ", "CRT", "CNC" }) && existe(arquivoRespostaLocal(transacao)))
                copiar(arquivoRespostaLocal(transacao), arquivoBackupResposta(transacao));
            const QString resposta = arquivoRespostaGerenciador();
            const QStringList linhas = lerLinhas(resposta);
            if (!respostaConfere(linhas, header, identificacao)) {
                // An answer left from an earlier exchange: thrown away, the wait goes on.
                apagar(resposta);
                continue;
            }
            lerResposta(linhas, header, transacao);
            RegGeralTef& r = estadoTef().reg;
            if (!r.mensagem.trimmed().isEmpty()) {
                // The prefix takes 10 of the 40 characters, so 30 of the manager's message remain,
                // and the record holds the prefixed text from here on.
                const QString status = (QStringLiteral("Status..: ") + r.mensagem).left(40);
                r.mensagem = status;
                if (r.status == QLatin1String("0") && r.linhasComprovante > 0)
                    TEF_ExibeMensagem(status, QStringLiteral("Rede....: ") + TEF_NomeAdministradora(r.rede),
                        r.nsu.trimmed().isEmpty() ? QString() : QStringLiteral("Nr. Doc.: ") + r.nsu,
                        r.valor == Decimal()
                            ? QString()
                            : QStringLiteral("Valor...: ") + formatarComMascara(r.valor, QStringLiteral(",##0.00")));
                else
                    ExibeMsg(status, QStringLiteral("TEF - INFORMA"), MsgInformacao);
            }
            // A refused operation leaves nothing to confirm. If its answer stayed,
            // TEF_CopiaResposta would pick it up and the recovery would try to undo it.
            if (r.status != QLatin1String("0")) {
                apagar(resposta);
                apagar(arquivoBackupResposta(transacao));
                return 0;
            }
            return 1;
        }
    } catch (const std::exception& erro) {
        telas.fecharAguardeEncer();
        mostrarErro(erro, QStringLiteral("TEF - VÁLIDAÇÃO DO ARQUIVO RETORNADO PELA OPERAÇÃO SOLICITADA"));
        return 0;
    }
}

// Creates the folders of each manager kind that lacks its own and tells the operator to install
// it. As the folder then exists, the notice does not come back at the next check, and a folder is
// no proof of an installed manager. The result is true even then.
bool TEF_VerificaPastasGerenciadores()
{
    for (int tipo = 0; tipo < QuantidadeGerenciadores; ++tipo) {
        const QString pasta = pastaGerenciador(tipo);
        if (QDir(local(pasta)).exists())
            continue;
        plataforma::criarPastas(pasta + QStringLiteral("REQ"));
        plataforma::criarPastas(pasta + QStringLiteral("RESP"));
        const QString nome = nomeGerenciador(tipo);
        ExibeMsg(QStringLiteral("Gerenciador padrão %1 não encontrado.|Instale o Gerenciador padrão %1.").arg(nome),
            QStringLiteral("TEF - AFIRMA"), MsgAviso);
    }
    return true;
}

// Asks the manager with ATV and, when that fails, starts it. A true after a start means only that
// the process was launched: the request is not sent again, so the manager may not be ready yet.
bool TEF_VerificaGerenciadorAtivo(int transacao)
{
    transacao = transacaoValida(transacao);
    try {
        TEF_VerificaPastasGerenciadores();
        TEF_PastaTrabalho();
        if (TEF_EnviaSolicitacao(QStringLiteral("ATV"), transacao) == 1)
            return true;
        ExibeMsg(QStringLiteral("Gerenciador Padrão não está ativo e será ativado automaticamente."),
            QStringLiteral("TEF - INFORMA"), MsgAviso);
        const int rede = estadoTef().reg.rede;
        if (rede == RedeGetnet)
            return true;
        // The same rule as in selecionarGerenciador; both have to change together, or the manager
        // started would not be the one whose folder is used.
        const int tipo = rede < RedeTecban ? 0 : (rede == RedeTecban ? 1 : 2);
        // Only a manager this program started is ended; one the operator runs is asked by nobody.
        encerrarIniciado(tipo);
        QString erro;
        if (!iniciarGerenciador(tipo, &erro)) {
            ExibeMsg(QStringLiteral("Gerenciador Padrão não foi ativado...||") + erro,
                QStringLiteral("TEF - VERIFICAÇÃO DE ATIVAÇÃO DO GP"), MsgErro);
            return false;
        }
        return true;
    } catch (const std::exception& erro) {
        mostrarErro(erro, QStringLiteral("TEF - VERIFICAÇÃO DE ATIVAÇÃO DO GP"));
        return false;
    }
}

// Clears request and status files in the manager's folder and in the mirror, then the receipt
// image and the installments. The answers in RESP stay, because TEF_VerificaOperacaoPendente calls
// this first and then looks for an answer still to be undone. An image that cannot be deleted is
// reported without making the result false.
bool TEF_ApagaArquivosTroca(int transacao)
{
    transacao = transacaoValida(transacao);
    try {
        const QString n = extensao(transacao);
        for (const QString& pasta : { gerenciador().pasta, espelho() }) {
            apagar(arquivoNaPasta(pasta + QStringLiteral("REQ\\"), QStringLiteral("IntPos.Tmp")));
            apagar(arquivoNaPasta(pasta + QStringLiteral("REQ\\"), QStringLiteral("IntPos.") + n));
            apagar(arquivoNaPasta(pasta + QStringLiteral("RESP\\"), QStringLiteral("IntPos.Sts")));
        }
        if (!apagar(arquivoImagem(transacao)))
            ExibeMsg(QStringLiteral("Não foi possível excluir arquivo:") + arquivoImagem(transacao),
                QStringLiteral("TEF - VERIFICAÇÃO DE ARQUIVOS PENDENTES"), MsgErro);
        apagar(arquivoParcelas(transacao));
        return true;
    } catch (const std::exception& erro) {
        mostrarErro(erro, QStringLiteral("TEF - VERIFICAÇÃO DE ARQUIVOS PENDENTES"));
        return false;
    }
}

// Goes through every kind; encerrarIniciado skips those this program did not start, so a manager
// opened by the operator keeps running.
void encerrarGerenciadoresIniciados()
{
    for (int tipo = 0; tipo < QuantidadeGerenciadores; ++tipo)
        encerrarIniciado(tipo);
}

} // namespace pellurix::tef
