/*
 * Writes a bank's remittance file and marks its receivables as billed in one unit of work.
 * Gera_Arquivo_Remessa takes the bank's lock row and the open receivables, draws the numbers, has
 * the layout build each line and ArquivoTemporario check and write it, then copies the file to its
 * final name and commits last. PassosRemessa is told of each step and does the billing marks and
 * the expenses. An exception on the way undoes the unit and removes the named file; the step
 * reached by then chooses the message shown.
 */
#include "finance/receivables_payables/boletos/ExecucaoRemessa.h"

#include "finance/receivables_payables/boletos/NumerosRemessa.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Win1252.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/sistema/ChavesRemessa.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <functional>

namespace pellurix {

namespace {
const QString kTituloErro = QStringLiteral("ERRO ARQUIVO REMESSA");
const QString kTituloStatus = QStringLiteral("ERRO STATUS DOCUMENTO");
const QString kFaturado = QStringLiteral("Não foi possível alterar status documento para faturado.");
// Looked at only after a failed attempt, so the real wait can run over by the length of one
// attempt.
constexpr int kEsperaTravaMs = 30000;

// A failure of one step: the box the slip form shows once the unit of work is undone.
struct FalhaRemessa {
    QString texto;
    // The default lets a caller give the text alone, as the check for an unregistered bank does.
    QString titulo = kTituloErro;
};

QString textoPasso(PassoRemessa passo, const QString& banco)
{
    switch (passo) {
    case PassoRemessa::Numeros:
    case PassoRemessa::Cabecalho:
        return QStringLiteral("Não foi possível gerar o cabeçalho do arquivo remessa");
    case PassoRemessa::Detalhe:
        return banco == kBancoBrasil ? QStringLiteral("Não foi possível gerar a mensagem-detalhe do arquivo remessa")
                                     : QStringLiteral("Não foi possível gerar o corpo-transação do arquivo remessa");
    case PassoRemessa::Rodape:
        return QStringLiteral("Não foi possível gerar o (TRAILLER) do arquivo remessa");
    case PassoRemessa::Copia:
        return QStringLiteral("Não foi possível nomear o arquivo remessa|Operação de conclusão.");
    // Takes in the billing mark, the nosso número, the closing and the commit, the same steps to
    // which tituloPasso gives the status title.
    default:
        return kFaturado;
    }
}

QString tituloPasso(PassoRemessa passo, const QString& banco)
{
    if (passo == PassoRemessa::Detalhe && banco == kBancoBrasil)
        return QStringLiteral("ERRO AO GERAR ARQUIVO REMESSA");
    if (passo == PassoRemessa::Faturado || passo == PassoRemessa::NossoNumero || passo == PassoRemessa::Fechamento
        || passo == PassoRemessa::Commit)
        return kTituloStatus;
    return kTituloErro;
}

// Runs the SELECT ending in "IN " over the values, in groups of bound values (one statement per group, not
// per slip), calling `linha` for every row.
void consultarEmGrupos(
    const QString& sql, const QVariantList& valores, const std::function<void(const QSqlQuery&)>& linha)
{
    // 450 values make three statements with 200, 200 and 50 placeholders. An empty list runs none,
    // so an invalid "IN ()" is not sent.
    constexpr qsizetype kGrupo = 200;
    for (qsizetype inicio = 0; inicio < valores.size(); inicio += kGrupo) {
        const QVariantList grupo = valores.mid(inicio, kGrupo);
        QSqlQuery q
            = Executa_Select(sql + u'(' + QStringList(grupo.size(), QStringLiteral("?")).join(u',') + u')', grupo);
        while (q.next())
            linha(q);
    }
}

QString caminhoTemporario()
{
    // The one place that knows the name: ArquivoTemporario writes this file and
    // Copia_Arquivo_Remessa opens it again by the same path.
    return plataforma::caminhoLocal(Pasta_Do_Executavel(QString()) + QStringLiteral("REMTMP.tmp"));
}

// The run's lines, appended to REMTMP.tmp as Windows-1252 text, each ended by CR LF, no end-of-file mark.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(int largura)
        : m_largura(largura)
    {
    }
    // Cria_Arquivo_Temporario: REMTMP.tmp of the program folder, made again empty.
    void criar()
    {
        m_arquivo.setFileName(caminhoTemporario());
        QFile::remove(m_arquivo.fileName());
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Erro(QStringLiteral("Operação abortada em consequência do erro:|") + m_arquivo.errorString());
    }
    // Each line checked as the bytes it is before it is written: the run's marks wait on every line.
    void gravar(const QStringList& linhas)
    {
        for (const QString& linha : linhas) {
            // An empty text writes nothing and does not advance the line count.
            if (linha.isEmpty())
                continue;
            QByteArray bytes = paraWin1252(linha);
            // The width is checked on the converted bytes and before CR LF is added, so largura
            // does not include the line end. The count starts at 1 and runs on over header,
            // details and trailer, since one object writes the whole run.
            Confere_Linha_Remessa(bytes, m_largura, ++m_linhas);
            bytes += "\r\n";
            if (m_arquivo.write(bytes) != bytes.size())
                throw Erro(QStringLiteral("Geração de arquivo temporário de remessa.|") + m_arquivo.errorString());
        }
    }
    void fechar()
    {
        // Flushed by hand so that a write error still waiting in the buffer raises Erro here,
        // before the copy is made from an incomplete file. It must be called before
        // Copia_Arquivo_Remessa, which reads the file from disk.
        if (!m_arquivo.flush())
            throw Erro(QStringLiteral("Geração de arquivo temporário de remessa.|") + m_arquivo.errorString());
        m_arquivo.close();
    }

private:
    QFile m_arquivo;
    int m_largura;
    int m_linhas = 0;
};

// The temporary file written whole under its final name (a temporary file beside it, renamed when complete).
// Empty when it could not be written.
QString Copia_Arquivo_Remessa(const QString& banco, const QString& nome, QString& caminho)
{
    const QString pasta = Pasta_Remessa(banco);
    if (!plataforma::criarPasta(pasta))
        return {};
    QFile origem(caminhoTemporario());
    if (!origem.open(QIODevice::ReadOnly))
        return {};
    const QString destinoFinal = plataforma::caminhoLocal(pasta + nome);
    QSaveFile destino(destinoFinal);
    if (!destino.open(QIODevice::WriteOnly))
        return {};
    while (!origem.atEnd()) {
        // Copied in blocks of 65536 bytes, so the size of the file does not matter to memory. On a
        // short write the half-made file is dropped and the final name is not touched.
        const QByteArray bloco = origem.read(1 << 16);
        if (destino.write(bloco) != bloco.size()) {
            destino.cancelWriting();
            return {};
        }
    }
    // Named only once it is there: a failed copy leaves an earlier file of that name as it was.
    if (!destino.commit() || !QFile::exists(destinoFinal))
        return {};
    // Set only once the file stands under its final name: the caller deletes what this path names
    // when a later step fails, and an earlier file must not be deleted for a copy that did not
    // happen.
    caminho = destinoFinal;
    return nome;
}

// The clients of the list, each read once.
QHash<int, ClienteRemessa> lerClientes(const QList<BoletoRemessa>& boletos)
{
    // Ten slips of three clients bind three codes. A client missing from the register gets no
    // entry, and the run then starts from an empty ClienteRemessa.
    QSet<int> vistos;
    QVariantList codigos;
    for (const BoletoRemessa& b : boletos) {
        if (!vistos.contains(b.codigoCliente)) {
            vistos.insert(b.codigoCliente);
            codigos << b.codigoCliente;
        }
    }
    QHash<int, ClienteRemessa> clientes;
    consultarEmGrupos(QStringLiteral("SELECT CODIGO_CLIENTE, CGC_CPF, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP "
                                     "FROM CLIENTES WHERE CODIGO_CLIENTE IN "),
        codigos, [&](const QSqlQuery& q) {
            clientes.insert(q.value(0).toInt(),
                ClienteRemessa { q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString() });
        });
    return clientes;
}

// The slip row's name and address take the place of the register's when it has them.
ClienteRemessa comEnderecoDoBoleto(ClienteRemessa c, const BoletoRemessa& b)
{
    // Name and address are replaced independently, and a blank one in the row keeps the
    // register's. District, city, state and CEP come from the register in either case.
    if (!b.endereco.trimmed().isEmpty())
        c.endereco = b.endereco;
    if (!b.nomeCliente.trimmed().isEmpty())
        c.nome = b.nomeCliente;
    return c;
}

QString chaveTrava(const QString& banco)
{
    // The code in the key gives each bank its own lock row, so runs of different banks do not wait
    // for each other.
    return QStringLiteral("FINANCEIRO-") + banco + QStringLiteral("-REMESSA_EM_ANDAMENTO");
}

// The bank's lock row, held by the run's unit of work until it ends: a second workstation waits for it.
void travarBanco(const QString& banco, TDescTransacao& transacao)
{
    const QString chave = chaveTrava(banco);
    // The time is only something to write; the UPDATE itself is what locks the row. The key is put
    // in capitals to match SECAO_CAMPO.
    const QVariantList valores { plataforma::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), chave.toUpper(),
        sessao().iCodigoFilial };
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        try {
            const TransacaoEmUso emUso(transacao);
            QSqlQuery q
                = Cria_Query(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = ?"));
            executar(q, valores);
            // No row changed means the key does not exist for this branch, which waiting cannot
            // mend, so it is raised as Erro. The loop retries on ErroBanco, which it takes as the
            // sign that another run holds the row.
            if (q.numRowsAffected() > 0)
                return;
            throw Erro(QStringLiteral("Chave de trava da remessa ausente: ") + chave);
        } catch (const ErroBanco&) {
            if (espera.elapsed() > kEsperaTravaMs)
                throw Erro(QStringLiteral("Outra estação está gerando o arquivo remessa deste banco.|"
                                          "Aguarde o término e gere novamente."));
            QThread::msleep(50);
        }
    }
}

// The ORDEMs of the list already billed (read in the current transaction).
QSet<qint64> jaFaturados(const QList<BoletoRemessa>& boletos)
{
    // Called twice by the run: before the unit opens, to ask about reissuing, and again under the
    // lock, to decide who gets the expenses.
    QVariantList ordens;
    for (const BoletoRemessa& b : boletos)
        ordens << b.ordem;
    QSet<qint64> faturados;
    consultarEmGrupos(QStringLiteral("SELECT ORDEM FROM DUP_REC WHERE FATURADO = 'S' AND ORDEM IN "), ordens,
        [&](const QSqlQuery& q) { faturados.insert(q.value(0).toLongLong()); });
    return faturados;
}

void exibir(const FalhaRemessa& falha)
{
    ExibeMsg(falha.texto, falha.titulo, MsgErro);
}

// The listed receivables still open, each taken (locked) in the run's unit; the others leave the list and are
// named. A receivable another workstation is settling is waited for: settled, it is left out.
QStringList tomaAbertos(QList<BoletoRemessa>& boletos, TDescTransacao& transacao)
{
    QSqlQuery toma;
    {
        const TransacaoEmUso emUso(transacao);
        // Setting FATURADO to itself changes no data but locks the row until the unit ends, so no
        // other workstation can settle it during the run. A null SITUACAO counts as open.
        toma = Cria_Query(
            QStringLiteral("UPDATE DUP_REC SET FATURADO = FATURADO WHERE ORDEM = ? AND COALESCE(SITUACAO, 'A') = 'A'"));
    }
    QStringList deixados;
    QList<BoletoRemessa> abertos;
    for (const BoletoRemessa& b : std::as_const(boletos)) {
        // One row changed means the receivable was open and is now held. Otherwise it was settled
        // or deleted meanwhile, and its document number is kept for the message.
        if (Altera_Se_Na_Situacao(toma, { b.ordem }, transacao) == 1)
            abertos << b;
        else
            deixados << b.numDoc;
    }
    // The list order is kept, because later steps number the slips by their position in it.
    boletos = abertos;
    return deixados;
}
} // namespace

bool PassosRemessa::confirmaReemissao(const BoletoRemessa& boleto)
{
    // Any answer other than yes counts as a refusal and ends the run before anything is written.
    return ExibeMsg(QStringLiteral("Documento nr: ") + boleto.numDoc + QStringLiteral(" já foi emitido!|")
                   + QStringLiteral("Deseja emitir novamente?"),
               QStringLiteral("BOLETA FATURADA"), MsgPergunta)
        == RespSim;
}

void PassosRemessa::marcaFaturado(const BoletoRemessa& boleto, const QString& banco, TDescTransacao& transacao)
{
    const Condicao onde(QStringLiteral(" where ORDEM = ?"), { boleto.ordem });
    // Both fields go through the run's unit, so a failure on a later slip also takes back the
    // marks of this one.
    AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("FATURADO"), QStringLiteral("S"), onde, transacao);
    AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("CODIGO_PORTADOR"), banco, onde, transacao);
}

void PassosRemessa::fechamento(
    const QList<BoletoRemessa>& boletos, const Decimal& outrasDespesas, TDescTransacao& transacao)
{
    if (outrasDespesas.isZero())
        return;
    for (const BoletoRemessa& b : boletos) {
        // Adds to whatever VALOR holds, so a second call would add again: 100 with 5 gives 105,
        // then 110. For this reason the run passes only receivables not billed before. The audit
        // entry shares the transaction and is undone with the increase.
        Executa_SQL_Comando(QStringLiteral("UPDATE DUP_REC SET VALOR = VALOR + ? WHERE ORDEM = ?"), transacao,
            { QVariant::fromValue(outrasDespesas), b.ordem });
        Auditoria_Sistema(QStringLiteral("A"),
            QStringLiteral("INCLUIU OUTRAS DESPESAS DUPL. A RECEBER / ") + b.numDoc
                + QStringLiteral(" - VALOR ACRESC.: ") + formatarComMascara(outrasDespesas, QStringLiteral("0.00")),
            transacao);
    }
}

QString Pasta_Remessa(const QString& banco)
{
    if (banco == kBancoBrasil)
        return Pasta_Do_Executavel(QStringLiteral("Remessa\\BancoBrasil"));
    if (banco == kSafra)
        return Pasta_Do_Executavel(QStringLiteral("Remessa\\Safra"));
    // Any code other than Banco do Brasil's or Safra's ends up in this folder.
    return Pasta_Do_Executavel(QStringLiteral("Remessa\\Bradesco"));
}

void Prepara_Boletos(const ConfiguracaoBoleto& config, QList<BoletoRemessa>& boletos)
{
    for (int i = 0; i < boletos.size(); ++i) {
        BoletoRemessa& b = boletos[i];
        // Positions count from 1. Removing or reordering slips can change the codes of the ones
        // after them, so the list must be final when this runs.
        b.codigos = Prepara_Codigos_Boleto(config, b.ordem, i + 1, b.dataEmissao, b.vencimento, b.valorDoc);
    }
}

QString Nosso_Numero_Impresso(const CodigosBoleto& codigos)
{
    // Zeros go first and the cut comes after, so leading zeros do not take up room in the column:
    // "000123" is kept as "123". Grava_Nosso_Numero, in contrast, cuts the text it receives
    // without stripping it.
    return Retira_Zeros_Esquerda(codigos.nossoNumeroComDigito.trimmed()).left(kLarguraNossoNumeroGravado);
}

bool Grava_Nosso_Numero(
    TDescTransacao& transacao, const QString& banco, qint64 ordem, const QString& texto, qint64 numeroSafra)
{
    // Safra's counter is written for each slip, so after the loop it holds the number of the last
    // one, from which the next run goes on. It belongs to the run's unit and goes back to its old
    // value if the run fails.
    if (banco == kSafra)
        Executa_SQL_Comando(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = ?"),
            transacao,
            { QString::number(numeroSafra), chaves_remessa::kContadorSafra.toUpper(), sessao().iCodigoFilial });
    AlteraRegistro(QStringLiteral("DUP_REC"), QStringLiteral("NOSSO_NUMERO"), texto.left(kLarguraNossoNumeroGravado),
        Condicao(QStringLiteral(" where ORDEM = ?"), { ordem }), transacao);
    return true;
}

ResultadoRemessa Gera_Arquivo_Remessa(PedidoRemessa pedido, PassosRemessa& passos)
{
    ResultadoRemessa resultado;
    // The request is received by value: the run drops slips and fills in codes on its own copy,
    // and the caller's list stays as it was.
    const QString banco = pedido.banco.left(3);
    const std::unique_ptr<LayoutRemessa> layout = Layout_Do_Banco(banco);
    // An unknown bank or an empty list ends here without a message; the caller sees only a result
    // with nothing generated.
    if (!layout || pedido.boletos.isEmpty())
        return resultado;
    // The receivables name their bank: one the register lacks would be refused by the database mid-run.
    if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM BANCOS WHERE CODIGO = ?"), { banco }).toInt() == 0) {
        exibir({ QStringLiteral("O banco (portador) %1 não está cadastrado.|Cadastre-o em \"1-Cadastros\", \"Cadastro "
                                "de Bancos\", com o código %1, antes de gerar a remessa.")
                     .arg(banco) });
        return resultado;
    }
    // Asked once, for the first slip of the list already billed.
    const QSet<qint64> faturados = jaFaturados(pedido.boletos);
    const auto primeiroFaturado = std::find_if(pedido.boletos.cbegin(), pedido.boletos.cend(),
        [&faturados](const BoletoRemessa& b) { return faturados.contains(b.ordem); });
    if (primeiroFaturado != pedido.boletos.cend() && !passos.confirmaReemissao(*primeiroFaturado))
        return resultado;

    std::optional<FalhaRemessa> falha;
    QString caminhoFinal;
    PassoRemessa passo = PassoRemessa::Numeros;
    bool preparando = true; // refusals before the file is begun speak for themselves
    int total = int(pedido.boletos.size());
    try {
        // The keys must exist before the unit opens, because travarBanco only updates its row and
        // refuses the run when there is none.
        Garante_Chave_Config(chaveTrava(banco));
        if (banco == kSafra)
            Garante_Chave_Config(chaves_remessa::kContadorSafra);
        for (const QString& chave : Chaves_Numeros_Remessa(banco))
            Garante_Chave_Config(chave);
        UnidadeDeTrabalho unidade;
        travarBanco(banco, unidade);
        resultado.deixados = tomaAbertos(pedido.boletos, unidade);
        if (pedido.boletos.isEmpty())
            throw Erro(QStringLiteral("Nenhum documento da lista continua em aberto: foram baixados ou excluídos "
                                      "em outra estação depois de listados.|")
                + resultado.deixados.join(QLatin1Char('|')));
        // Counted again because receivables settled or deleted meanwhile have just left the list.
        total = int(pedido.boletos.size());
        // Read under the lock: the Safra counter is the one the last run of this bank left.
        ContextoRemessa ctx;
        ctx.config = Le_Configuracao_Boleto(banco);
        ctx.banco = Seleciona_Banco_Boleto(banco);
        if (banco == kSafra) {
            // Every number the run would use is tried before a line is written: if the third of
            // five slips falls outside the range, none of the five is sent.
            for (int i = 0; i < total; ++i) {
                const qint64 numero = Numero_Do_Boleto(ctx.config, 0, i + 1);
                if (!Nosso_Numero_Safra_Na_Faixa(ctx.config, numero))
                    throw Erro(QStringLiteral("Nosso número inválido!|Nosso número....: ") + QString::number(numero)
                        + QStringLiteral("|Nosso número min: ") + ctx.config.nossoNumeroInicial
                        + QStringLiteral("|Nosso número máx: ") + ctx.config.nossoNumeroFinal);
            }
        }
        // The nosso números again under the lock (the bar codes are the slip form's, the file has none).
        for (int i = 0; i < total; ++i)
            pedido.boletos[i].codigos = Nosso_Numero_Do_Boleto(ctx.config, pedido.boletos.at(i).ordem, i + 1);
        // Expenses go only onto receivables this run bills for the first time: one billed before already
        // carries them (or was sent without them).
        QList<BoletoRemessa> aCobrar;
        {
            const TransacaoEmUso emUso(unidade);
            // Must be read before the detail loop, where marcaFaturado sets FATURADO to S:
            // afterwards every slip would look billed and none would get the expenses. It is read
            // again, not taken from the first check, because another run may have billed some
            // while this one waited for the lock.
            const QSet<qint64> faturadosAntes = jaFaturados(pedido.boletos);
            for (const BoletoRemessa& b : std::as_const(pedido.boletos)) {
                if (!faturadosAntes.contains(b.ordem))
                    aCobrar << b;
            }
        }

        // Drawn in the unit of work: a run that fails leaves them as they were.
        preparando = false;
        const QString sequencia = Proximo_Sequencial_Diario(banco, unidade);
        // Safra uses the day's sequence as its remittance number; the other banks draw a second
        // number, and the sequence serves the file name.
        ctx.numeroRemessa = banco == kSafra ? sequencia.toLongLong() : Proximo_Numero_Remessa(banco, unidade);
        // Taken once, so the file name and the lines built from ctx carry the same date even when
        // the run crosses midnight.
        ctx.agora = plataforma::agora();
        resultado.numeroRemessa = ctx.numeroRemessa;
        const QString nome = Nome_Arquivo_Remessa(ctx.config, sequencia, ctx.agora.date());
        passos.passo(passo, 0, total);

        // The step is assigned in the argument, before the call, so a failure in the notice or in
        // the work after it is reported under this step.
        passos.passo(passo = PassoRemessa::Cabecalho, 0, total);
        ArquivoTemporario arquivo(layout->largura());
        arquivo.criar();
        arquivo.gravar(layout->cabecalho(ctx));
        int contador = layout->contadorInicial();
        const QHash<int, ClienteRemessa> clientes = lerClientes(pedido.boletos);
        for (int i = 0; i < total; ++i) {
            const BoletoRemessa& b = pedido.boletos.at(i);
            passos.passo(passo = PassoRemessa::Detalhe, i, total);
            // A line of the wrong width raises Erro here, before this receivable is marked. For a
            // client not in the register, value gives an empty record, and the slip's own name and
            // address fill in what they can.
            arquivo.gravar(layout->detalhe(ctx, b, comEnderecoDoBoleto(clientes.value(b.codigoCliente), b), contador));
            passos.passo(passo = PassoRemessa::Faturado, i, total);
            passos.marcaFaturado(b, banco, unidade);
            passos.passo(passo = PassoRemessa::NossoNumero, i, total);
            Grava_Nosso_Numero(
                unidade, banco, b.ordem, b.codigos.nossoNumeroComDigito, Numero_Do_Boleto(ctx.config, b.ordem, i + 1));
        }
        passos.passo(passo = PassoRemessa::Fechamento, total, total);
        // Takes aCobrar, not the whole list, which may include receivables billed by an earlier
        // run.
        passos.fechamento(aCobrar, pedido.outrasDespesas, unidade);
        passos.passo(passo = PassoRemessa::Rodape, total, total);
        arquivo.gravar(layout->rodape(ctx, pedido.boletos, contador));
        arquivo.fechar();

        passos.passo(passo = PassoRemessa::Copia, total, total);
        resultado.arquivo = Copia_Arquivo_Remessa(banco, nome, caminhoFinal);
        // The copy reports failure only by an empty name, so the Erro carries no text; the handler
        // below recognises that and shows the step's message alone.
        if (resultado.arquivo.isEmpty())
            throw Erro(QString());
        passos.passo(passo = PassoRemessa::Commit, total, total);
        // Comes after the copy on purpose: if it fails, the file can still be removed, whereas
        // committing first could leave receivables billed with no file to send.
        unidade.commit();
        resultado.gerado = true;
        resultado.caminho = caminhoFinal;
    } catch (const AbortoSilencioso&) {
        // caminhoFinal is empty until the copy succeeds, so an abort before that deletes nothing.
        // This way out shows no message and returns an empty result.
        if (!caminhoFinal.isEmpty())
            QFile::remove(caminhoFinal);
        return {};
    } catch (const std::exception& erro) {
        // The unit of work is already undone here; the file named for it goes with it.
        if (!caminhoFinal.isEmpty())
            QFile::remove(caminhoFinal);
        const QString detalhe = textoDoErro(erro);
        const QString base = textoPasso(passo, banco);
        // Three forms of message: a failed copy shows the step's text alone, a refusal before the
        // numbers are drawn shows its own text alone, and any later failure shows the step's text
        // followed by the detail.
        if (passo == PassoRemessa::Copia && detalhe.isEmpty())
            falha = FalhaRemessa { base, kTituloErro };
        else if (preparando)
            falha = FalhaRemessa { detalhe, kTituloErro };
        else
            falha = FalhaRemessa { base + QLatin1Char('|') + detalhe, tituloPasso(passo, banco) };
    }
    if (falha) {
        exibir(*falha);
        // The number drawn is still returned, though its drawing was undone with the unit, so a
        // later run may draw it again. It stays at its initial value if the failure came before
        // the draw.
        return { false, {}, resultado.numeroRemessa, {}, {} };
    }
    QString texto = QStringLiteral("Arquivo remessa gerado com sucesso!|Nome: ") + resultado.arquivo;
    // Documents left out do not make the run fail: the file is valid for the others, but the box
    // becomes a warning that names them.
    if (!resultado.deixados.isEmpty())
        texto += QStringLiteral("||Documentos deixados fora da remessa (baixados ou excluídos em outra estação depois "
                                "de listados):|")
            + resultado.deixados.join(QLatin1Char('|'));
    ExibeMsg(texto, QStringLiteral("ARQUIVO REMESSA"), resultado.deixados.isEmpty() ? MsgInformacao : MsgAviso);
    return resultado;
}

} // namespace pellurix
