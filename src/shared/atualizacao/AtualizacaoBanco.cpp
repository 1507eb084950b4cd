#include "shared/atualizacao/AtualizacaoBanco.h"

#include "platform/Relogio.h"
#include "shared/atualizacao/ComandosPasso.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AndamentoTarefa.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <optional>

namespace pellurix {

namespace {

const QString kVersao = QString::fromLatin1(kChaveVersaoEstrutura);
const QString kTrava = QString::fromLatin1(kChaveTravaAtualizacao);

// A CONFIG row of branch 1 written when the database lacks it; its key comes from CONFIG_GENERATOR moved past
// the highest key stored (older versions wrote keys without it).
const QString kInsereConfig = QStringLiteral(
    "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) "
    "SELECT GEN_ID(CONFIG_GENERATOR, MAXVALUE(1, (SELECT COALESCE(MAX(CHAVE_CONFIG), 0) FROM CONFIG) + 1 "
    "- GEN_ID(CONFIG_GENERATOR, 0))), ?, ?, 1 FROM RDB$DATABASE "
    "WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE SECAO_CAMPO = ? AND FILIAL = 1)");

// A statement of a step, as written (a PSQL body's ":name" is no placeholder). A SELECT is read through: a
// generator moves when its row is fetched.
void executarDoPasso(TransacaoAvulsa& passo, const QString& sql)
{
    passo.emUso([&] {
        QSqlQuery q(banco());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw firebird::erroFirebird(q.lastError());
        while (q.isSelect() && q.next()) { }
    });
}

// A database of version 1 has no lock row yet: it is written, committed, before anyone locks it. Two
// workstations that both write it leave two rows, which every upgrade locks together.
void criarLinhaTrava()
{
    TransacaoAvulsa t;
    t.executar(kInsereConfig, { kTrava, QString(), kTrava });
    t.commit();
}

// The lock taken in `trava` (its row updated, held until the transaction ends); false when another
// workstation holds it.
bool tomarTrava(TransacaoAvulsa& trava)
{
    const QString detentor
        = Nome_Computador() + QLatin1Char(' ') + plataforma::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    try {
        if (trava.executar(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = 1"),
                { detentor, kTrava })
            == 0)
            throw Erro(QStringLiteral("A linha de trava da atualização do banco de dados não existe."));
        return true;
    } catch (const std::exception& erro) {
        if (Conflito_Concorrencia(erro))
            return false;
        throw;
    }
}

void gravarVersao(TransacaoAvulsa& passo, int versao)
{
    const QString texto = QString::number(versao);
    if (passo.executar(
            QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = 1"), { texto, kVersao })
        == 0)
        passo.executar(kInsereConfig, { kVersao, texto, kVersao });
}

// "Atualizando o banco de dados para a versão 28 (passo 2 de 3, comando 4 de 7)": the statement told only for a step
// of several.
QString textoAtualizando(const PassoAtualizacao& passo, int numero, int total, int comando, int comandos)
{
    QString texto = QStringLiteral("Atualizando o banco de dados para a versão %1 (passo %2 de %3")
                        .arg(passo.versao)
                        .arg(numero)
                        .arg(total);
    if (comandos > 1)
        texto += QStringLiteral(", comando %1 de %2").arg(comando).arg(comandos);
    return texto + QLatin1Char(')');
}

QString textoEspera()
{
    return QStringLiteral("Outra estação está atualizando o banco de dados. Aguarde...");
}

// A pause in which the events other than the user's are handled: the wait window is painted (shown, uncovered)
// while the other workstation upgrades, instead of staying a black box until the wait ends.
void pausaPintando(int ms)
{
    QEventLoop pausa;
    QTimer::singleShot(ms, &pausa, &QEventLoop::quit);
    pausa.exec(QEventLoop::ExcludeUserInputEvents);
}

bool continuarAguardando()
{
    return ExibeMsg(QStringLiteral("Outra estação ainda está atualizando o banco de dados.||Continuar aguardando ?||"
                                   "Não: o Pellurix será fechado nesta estação.#*DEFAULT=SIM*#"),
               QStringLiteral("ATUALIZAÇÃO DO BANCO DE DADOS"), MsgPergunta)
        != RespNao;
}

// The release the database records (GERAL-VERSAO_BANCO of branch 1, which the main window compares with the
// program's), as the updater leaves it: raised to this program's once the database has the structure the program
// carries, never lowered, so an older program started on it finds itself older.
void registrarVersaoDoPrograma()
{
    const QString programa = versaoPrograma().sVersaoSistema;
    const QString chave = QStringLiteral("GERAL-VERSAO_BANCO");
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = ? AND FILIAL = 1"), { chave });
    const bool existe = q.next();
    if (Numero_Versao(programa) == 0 || (existe && Numero_Versao(q.value(0).toString()) >= Numero_Versao(programa)))
        return;
    TransacaoAvulsa transacao;
    if (existe)
        transacao.executar(
            QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = 1"), { programa, chave });
    else
        transacao.executar(kInsereConfig, { chave, programa, chave });
    transacao.commit();
}

} // namespace

void recalcularEstatisticas(const QStringList& tabelas)
{
    QStringList indices;
    for (const QString& tabela : tabelas) {
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE "
                                                    "RDB$RELATION_NAME = ? AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0"),
            { tabela });
        while (q.next())
            indices << q.value(0).toString();
    }
    for (const QString& indice : indices) {
        try {
            TransacaoAvulsa t;
            executarDoPasso(t, QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(indice));
            t.commit();
        } catch (const std::exception& erro) {
            Grava_Log_Diversos(QStringLiteral("ATUALIZACAO_BANCO"),
                QStringLiteral("Estatística do índice ") + indice + QStringLiteral(" não recalculada: ")
                    + textoDoErro(erro));
        }
    }
}

int Versao_Estrutura_Banco()
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = ? AND FILIAL = 1"), { kVersao });
    int versao = 1;
    while (q.next()) {
        bool ok = false;
        const QString texto = q.value(0).toString().trimmed();
        const int lida = texto.toInt(&ok);
        if (!ok || lida < 1)
            throw Erro(QStringLiteral("A versão da estrutura gravada no banco de dados (CONFIG, ") + kVersao
                + QStringLiteral(") não é um número: \"") + texto + QStringLiteral("\"."));
        versao = std::max(versao, lida);
    }
    return versao;
}

ResultadoAtualizacao Atualiza_Estrutura(const std::vector<PassoAtualizacao>& passos, const EsperaAtualizacao& espera,
    const std::function<void(int)>& aposPasso)
{
    ResultadoAtualizacao r;
    r.versaoPrograma = passos.empty() ? 1 : passos.back().versao;
    const auto avaliar = [&r]() {
        r.versaoBanco = Versao_Estrutura_Banco();
        if (r.versaoBanco > r.versaoPrograma)
            r.situacao = ResultadoAtualizacao::BancoMaisNovo;
        return r.versaoBanco >= r.versaoPrograma;
    };
    if (avaliar())
        return r;

    // A broken step is found before anything is applied.
    std::vector<std::pair<const PassoAtualizacao*, QStringList>> pendentes;
    for (const PassoAtualizacao& p : passos) {
        if (p.versao <= r.versaoBanco)
            continue;
        try {
            pendentes.emplace_back(&p, Comandos_Do_Passo(p.sql));
        } catch (const Erro& erro) {
            r.situacao = ResultadoAtualizacao::Falhou;
            r.arquivo = p.arquivo;
            r.erro = erro.mensagem();
            return r;
        }
    }

    criarLinhaTrava();
    std::optional<AvisoAguardeAberto> aviso;
    QElapsedTimer desde;
    std::optional<TransacaoAvulsa> trava;
    for (;;) {
        trava.emplace(0);
        if (tomarTrava(*trava))
            break;
        trava.reset();
        if (!r.aguardou) {
            r.aguardou = true;
            aviso.emplace(textoEspera());
            desde.start();
        }
        if (avaliar())
            return r; // the other workstation finished
        if (desde.elapsed() > espera.limiteMs) {
            aviso.reset();
            if (!continuarAguardando()) {
                r.situacao = ResultadoAtualizacao::Desistiu;
                return r;
            }
            aviso.emplace(textoEspera());
            desde.restart();
        }
        pausaPintando(espera.pausaMs);
    }

    // Read again under the lock: the holder before may have applied them.
    if (avaliar())
        return r;
    std::erase_if(pendentes, [&r](const auto& p) { return p.first->versao <= r.versaoBanco; });
    if (pendentes.empty())
        return r;
    // The progress window, told before each statement, is painted while the upgrade runs: it says which step of
    // how many is running, and its bar how far the whole upgrade is, statement by statement.
    int totalComandos = 0;
    for (const auto& p : pendentes)
        totalComandos += int(p.second.size());
    AndamentoTarefa andamento(
        textoAtualizando(*pendentes.front().first, 1, int(pendentes.size()), 1, 1), totalComandos);
    int feitos = 0;
    for (int i = 0; i < int(pendentes.size()); ++i) {
        const auto& [passo, comandos] = pendentes[size_t(i)];
        if (andamento.cancelado()) {
            r.situacao = ResultadoAtualizacao::Interrompida;
            return r;
        }
        try {
            TransacaoAvulsa transacao;
            for (int c = 0; c < int(comandos.size()); ++c) {
                andamento.avancar(
                    feitos++, textoAtualizando(*passo, i + 1, int(pendentes.size()), c + 1, int(comandos.size())));
                executarDoPasso(transacao, comandos[c]);
            }
            gravarVersao(transacao, passo->versao);
            transacao.commit();
        } catch (const std::exception& erro) {
            r.situacao = ResultadoAtualizacao::Falhou;
            r.arquivo = passo->arquivo;
            r.erro = textoDoErro(erro);
            return r;
        }
        r.versaoBanco = passo->versao;
        ++r.aplicados;
        if (aposPasso)
            aposPasso(passo->versao);
    }
    QStringList comandosAplicados;
    for (const auto& p : pendentes)
        comandosAplicados += p.second;
    andamento.avancar(totalComandos, QStringLiteral("Recalculando as estatísticas dos índices"));
    recalcularEstatisticas(Tabelas_Dos_Comandos(comandosAplicados));
    trava->commit();
    r.situacao = ResultadoAtualizacao::Atualizada;
    return r;
}

bool Atualiza_Estrutura_Banco()
{
    const QString arquivo = QLatin1Char('"') + Nome_Arquivo_Banco_Dados() + QLatin1Char('"');
    ResultadoAtualizacao r;
    try {
        r = Atualiza_Estrutura(Passos_Atualizacao());
        if (r.situacao == ResultadoAtualizacao::EmDia || r.situacao == ResultadoAtualizacao::Atualizada)
            registrarVersaoDoPrograma();
    } catch (const std::exception& erro) {
        r.situacao = ResultadoAtualizacao::Falhou;
        r.versaoBanco = 0; // not known: the failure came before or while reading it
        r.erro = textoDoErro(erro);
    }
    const QString titulo = QStringLiteral("ATUALIZAÇÃO DO BANCO DE DADOS");
    switch (r.situacao) {
    case ResultadoAtualizacao::EmDia:
        return true;
    case ResultadoAtualizacao::Atualizada:
        Grava_Log_Diversos(QStringLiteral("ATUALIZACAO_BANCO"),
            QStringLiteral("Banco de dados ") + arquivo + QStringLiteral(" atualizado para a versão ")
                + QString::number(r.versaoBanco) + QStringLiteral(" (") + QString::number(r.aplicados)
                + QStringLiteral(" passo(s))"));
        return true;
    case ResultadoAtualizacao::BancoMaisNovo:
        ExibeMsg(QStringLiteral("O banco de dados ") + arquivo + QStringLiteral(" está na versão ")
                + QString::number(r.versaoBanco) + QStringLiteral(" da estrutura; este programa (")
                + versaoPrograma().sTituloVersao + QStringLiteral(") conhece até a versão ")
                + QString::number(r.versaoPrograma)
                + QStringLiteral(".||O programa é mais antigo que o banco de dados e não pode usá-lo. Instale nesta "
                                 "estação a versão do Pellurix com que o banco de dados foi atualizado."),
            QStringLiteral("VERSÃO DO BANCO DE DADOS"), MsgErro);
        return false;
    case ResultadoAtualizacao::Falhou:
        ExibeMsg(QStringLiteral("Não foi possível atualizar o banco de dados ") + arquivo
                + (r.arquivo.isEmpty() ? QString() : QStringLiteral(" (passo ") + r.arquivo + QLatin1Char(')'))
                + QStringLiteral(":||") + r.erro + QStringLiteral("||")
                + (r.versaoBanco > 0 ? QStringLiteral("O banco de dados continua na versão ")
                            + QString::number(r.versaoBanco) + QStringLiteral(" e o Pellurix")
                                     : QStringLiteral("O Pellurix"))
                + QStringLiteral(" não pode ser usado até que ele seja atualizado. Contate o suporte."),
            titulo, MsgErro);
        return false;
    case ResultadoAtualizacao::Interrompida:
        ExibeMsg(QStringLiteral("A atualização do banco de dados ") + arquivo
                + QStringLiteral(" foi interrompida a pedido do usuário depois de ") + QString::number(r.aplicados)
                + QStringLiteral(" passo(s); o banco de dados está inteiro na versão ") + QString::number(r.versaoBanco)
                + QStringLiteral(" da estrutura.||O Pellurix será fechado e só poderá ser usado depois que a "
                                 "atualização terminar: abra-o de novo para continuá-la."),
            titulo, MsgAviso);
        return false;
    case ResultadoAtualizacao::Desistiu:
        return false;
    }
    return false;
}

} // namespace pellurix
