/*
 * Draws and records the keys and numbers of sales documents. Orders, quotes and service orders
 * take theirs from database generators; fiscal numbers come from a locked row of NUMERACAO_DOC,
 * one for each branch, type, series and column. A fiscal draw checks the configured series, opens
 * a unit of work, locks the row, computes the number, writes it back and commits, starting over
 * while another workstation is in the way. A save that already has its number records it through
 * the same row inside its own transaction, so draws and saves wait on each other.
 */
#include "shared/vendas/Numeracao.h"

#include "platform/Esperas.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>
#include <algorithm>
#include <optional>

namespace pellurix {

namespace {
const QString kVenBasicNumeracao = QStringLiteral("VEN_BASIC");
const QString kForcaSequencia = QStringLiteral("NF_NR_FORCA_SEQUENCIA");
// Counted from the first attempt and looked at only after one fails, so an attempt under way is
// not cut short by it.
constexpr int kEsperaMaximaTravaMs = 20000;

QString doisDigitos(int filial)
{
    // Two digits at least: branch 1 gives "01" and branch 12 gives "12", while 123 keeps its three
    // digits.
    return QStringLiteral("%1").arg(filial, 2, 10, QLatin1Char('0'));
}

QString generatorDocumento(const QString& tipo, int filial)
{
    // Type "PED" of branch 1 gives GEN_VEN_BASIC_PED_FILIAL01. Cria_Generators_Documentos_Filial
    // builds its names here too, so a change of pattern would leave the generators already created
    // behind.
    return QStringLiteral("GEN_VEN_BASIC_") + tipo + QStringLiteral("_FILIAL") + doisDigitos(filial);
}

QString chaveSerie(const QString& tipo)
{
    if (tipo == QLatin1String("NF"))
        return QStringLiteral("Nota_Fiscal-SerieNF");
    if (tipo == QLatin1String("NFC"))
        return QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF");
    if (tipo == QLatin1String("NFS"))
        return QStringLiteral("NFSE_SERIE");
    // An empty key makes SequenciaDOC_VenBasic treat the type as one without a series, so the user
    // is told and nothing is drawn.
    return {};
}

// The one place of this routine that speaks to the user: no transaction is open yet.
[[noreturn]] void avisarSerieAusente(const QString& tipo)
{
    ExibeMsg(QStringLiteral("O Número de Série da ") + tipo + QStringLiteral(" não está configurado no sistema."),
        QStringLiteral("GERANDO PRÓXIMO NR DA NF"), MsgErro);
    // Both callers come here before their try block, so this exception leaves them as it is and is
    // not turned into a numbering error.
    throw AbortoSilencioso();
}

// The row of NUMERACAO_DOC that serialises the draws of one series.
struct Serie {
    int filial = 0;
    QString tipo;
    QString serie;
    // Name of the VEN_BASIC column being numbered. It is part of the row's key, so two columns of
    // one series count apart.
    QString coluna;

    // The order of these values must follow the placeholders of kCondicaoSerie.
    QVariantList chave() const { return { filial, tipo, serie, coluna }; }
};

const QString kCondicaoSerie = QStringLiteral(" where FILIAL = ? AND TIPO_DOC = ? AND SERIE = ? AND COLUNA = ?");

qint64 maiorGuardado(const Serie& s)
{
    // The column name is joined to the text because a name cannot be bound as a parameter; the
    // values are bound. Coalesce makes a series with no document answer 0.
    const QVariant valor = Consulta_Valor_SQL(QStringLiteral("select coalesce(max(") + s.coluna
            + QStringLiteral("), 0) reg from VEN_BASIC  WHERE FILIAL = :FILIAL AND TIPO_DOC = :TIPO AND SERIE_NF = "
                             ":SERIE  "),
        { s.filial, s.tipo, s.serie });
    return valor.toLongLong();
}

// Takes the row lock of the series (creating its row the first time) and answers the last number drawn.
qint64 travarSerie(const Serie& s, TDescTransacao& transacao)
{
    // At most two passes: when the insert loses to another workstation, the second pass selects
    // the row that one created. A second key violation goes up to the caller.
    for (bool primeira = true;; primeira = false) {
        QSqlQuery linha = Executa_Select(
            QStringLiteral("Select ULTIMO_NUMERO From NUMERACAO_DOC") + kCondicaoSerie + QStringLiteral(" With Lock"),
            s.chave());
        if (linha.next())
            return linha.value(0).toLongLong();
        // A false next() means either no row or a failed select, such as a lock conflict. Only the
        // first may go on to the insert; the second is raised as ErroBanco, which sortearSobTrava
        // knows how to retry.
        if (linha.lastError().isValid())
            throw ErroBanco(linha.lastError().text());
        try {
            InsereRegisto(QStringLiteral("NUMERACAO_DOC"),
                { QStringLiteral("FILIAL"), QStringLiteral("TIPO_DOC"), QStringLiteral("SERIE"),
                    QStringLiteral("COLUNA"), QStringLiteral("ULTIMO_NUMERO") },
                { s.filial, s.tipo, s.serie, s.coluna, 0 }, transacao);
            // A new row starts at 0 even if the series already has documents; the normal draw
            // makes up for it by also looking at maiorGuardado.
            return 0;
        } catch (const std::exception& erro) {
            // Another workstation created the series' row at the same moment: that row is taken instead.
            if (!primeira || !textoDoErro(erro).toLower().contains(QStringLiteral("primary or unique key")))
                throw;
        }
    }
}

void gravarUltimo(const Serie& s, qint64 numero, TDescTransacao& transacao)
{
    AlteraRegistro(QStringLiteral("NUMERACAO_DOC"), QStringLiteral("ULTIMO_NUMERO"), numero,
        Condicao(kCondicaoSerie, s.chave()), transacao);
}

// Another workstation holds the row, or created it at the same moment: the draw starts over.
bool disputa(const std::exception& erro)
{
    const QString texto = textoDoErro(erro).toLower();
    // The database's message text is all there is to go by, compared in lower case. An error that
    // matches none of these fragments is not retried.
    return texto.contains(QStringLiteral("lock conflict")) || texto.contains(QStringLiteral("deadlock"))
        || texto.contains(QStringLiteral("update conflict")) || texto.contains(QStringLiteral("concurrent"))
        || texto.contains(QStringLiteral("primary or unique key"));
}

// Runs a draw in a short unit of work of its own under the lock of the series' row, starting over
// while another workstation holds it.
template <typename Sorteio> qint64 sortearSobTrava(const Serie& s, Sorteio&& sorteio)
{
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        try {
            // Declared inside the try, so a failed attempt's unit is destroyed before the handler
            // runs and its lock is not kept during the wait below.
            UnidadeDeTrabalho unidade;
            const qint64 ultimo = travarSerie(s, unidade);
            const qint64 numero = sorteio(ultimo, unidade.transacao());
            // The row never goes down. With a forced number the draw may be lower than the last
            // one: last 500 and drawn 101 leaves 500 in the row.
            gravarUltimo(s, std::max(ultimo, numero), unidade);
            // The number is handed out only after the commit, which also frees the row for the
            // next workstation.
            unidade.commit();
            return numero;
        } catch (const ErroBanco& erro) {
            if (!disputa(erro) || relogio.elapsed() > kEsperaMaximaTravaMs)
                throw;
        }
        const plataforma::Esperando espera(plataforma::Espera::Trava);
        // A random pause of 2 to 16 ms keeps waiting workstations from retrying in step.
        QThread::msleep(2 + QRandomGenerator::global()->bounded(15u));
    }
}

// The first number above the forced one that no NF-e of the branch and series holds; it becomes the new
// forced value, so the next workstation searches above it. One query walks the stored numbers: the search
// is quick, and no window event is handled while the transaction is open.
qint64 sortearForcado(const Serie& s, qint64 forcado, TDescTransacao& transacao)
{
    // The ascending order and the distinct are what the walk below rests on: a repeated or
    // unsorted number would stop it too early.
    QSqlQuery guardados = Executa_Select(
        QStringLiteral("Select distinct NR_NF From VEN_BASIC Where (FILIAL = ?) and (not NR_NF is null) "
                       "and (NR_NF <> 0) and (TIPO_DOC = 'NF') and (SERIE_NF = ?) and (NR_NF > ?) Order by NR_NF"),
        { s.filial, s.serie, forcado });
    qint64 numero = forcado + 1;
    // Stops at the first gap: forced 100 with 101, 102 and 104 stored gives 103. With nothing
    // stored above 100 it gives 101.
    while (guardados.next() && guardados.value(0).toLongLong() == numero)
        ++numero;
    // Written in the transaction that holds the series' row, so the new forced value and the draw
    // are committed or lost together.
    AlteraRegistro(QStringLiteral("CONFIG"), QStringLiteral("CONTEUDO"), QString::number(numero),
        Condicao(QStringLiteral(" where SECAO_CAMPO = ? AND FILIAL = ?"), { kForcaSequencia, sessao().iCodigoFilial }),
        transacao);
    return numero;
}

std::optional<qint64> numeroForcado()
{
    const QString valor = Le_Config_Silencioso(QStringLiteral("TXT"), kForcaSequencia, false).trimmed();
    // Empty or "0" means that no number is forced, and the normal sequence applies.
    if (valor.isEmpty() || valor == QLatin1String("0"))
        return std::nullopt;
    bool ok = false;
    const qint64 numero = valor.toLongLong(&ok);
    // Text that is not a number, or a negative one, stops the numbering instead of falling back
    // silently to the normal sequence.
    if (!ok || numero < 0)
        throw Erro(QStringLiteral("Número forçado da NF inválido em NF_NR_FORCA_SEQUENCIA: ") + valor);
    return numero;
}
} // namespace

int Nova_Chave_VenBasic()
{
    try {
        const QString generator = QStringLiteral("CHAVE_VEN_BASIC");
        qint64 chave = MostraCampo_Gen(generator).toLongLong();
        // The lookup answers the key itself when a row has it, so an empty answer means the key is
        // free.
        while (!MostraCampo_Txt(
            kVenBasicNumeracao, QStringLiteral("CHAVE_TABELA"), QString::number(chave), QStringLiteral("CHAVE_TABELA"))
                    .isEmpty())
            chave = MostraCampo_Gen(generator).toLongLong();
        return int(chave);
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("Erro na criação da variável iNovaChaveTab_WORK - MSG-22042017121712: |")
                + textoDoErro(erro),
            QStringLiteral("ERRO"), MsgErro);
        return 0;
    }
}

QString Valor_Generator_Ped_Orc(int filial, const QString& tipo)
{
    if (tipo != QLatin1String("PED") && tipo != QLatin1String("ORC"))
        return {};
    return Valor_Atual_Generator(generatorDocumento(tipo, filial));
}

void Proximo_Numero_OS(int filial, const QString& tipo, QString& numero)
{
    // Cleared first, so a caller's old value does not survive an unknown type or a failure.
    numero.clear();
    if (tipo != QLatin1String("OS") && tipo != QLatin1String("OSO"))
        return;
    const QString generator = generatorDocumento(tipo, filial);
    const Condicao daFilial(QStringLiteral(" AND TIPO_DOC = ? AND FILIAL = ?"), { tipo, filial });
    for (;;) {
        // The generator moves before it is read, so no two workstations see the same value.
        const QString candidato = tipo + doisDigitos(filial) + QLatin1Char('-') + MostraCampo_Gen(generator);
        // With OS01-15 already stored, the next turn tries OS01-16. Skipped values are not given
        // back to the generator.
        if (MostraCampo_Txt(kVenBasicNumeracao, QStringLiteral("NR_PED_ORC_OS"), candidato,
                QStringLiteral("NR_PED_ORC_OS"), daFilial)
                .isEmpty()) {
            numero = candidato;
            return;
        }
    }
}

void Cria_Generators_Documentos_Filial(int filial, TDescTransacao& transacao)
{
    constexpr int kTipoGenerator = 2;
    for (const char* tipo : { "PED", "ORC", "OS", "OSO" }) {
        const QString nome = generatorDocumento(QString::fromLatin1(tipo), filial);
        // Generators that exist are left alone with their current values, so calling this again
        // for the same branch does not restart its numbers.
        if (!Existe_Objeto_Banco(nome, {}, kTipoGenerator))
            Executa_SQL_Comando(QStringLiteral("CREATE SEQUENCE ") + nome, transacao);
    }
}

void Recua_Generator_OS(int filial, const QString& tipo)
{
    Q_UNUSED(filial)
    Q_UNUSED(tipo)
}

int Proximo_Numero_NF_Proposto(const QString& filial)
{
    const QString tipo = QStringLiteral("NF");
    const QString serie = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chaveSerie(tipo), filial, false).trimmed();
    if (serie.isEmpty() || serie == QLatin1String("0"))
        avisarSerieAusente(tipo);
    const Serie s { filial.trimmed().toInt(), tipo, serie, QStringLiteral("NR_NF") };
    try {
        // The same walk as sortearForcado, but without the lock and without moving the forced
        // value: two screens open together may show the same number until one of them saves.
        if (const auto forcado = numeroForcado()) {
            QSqlQuery guardados = Executa_Select(
                QStringLiteral(
                    "Select distinct NR_NF From VEN_BASIC Where (FILIAL = ?) and (not NR_NF is null) "
                    "and (NR_NF <> 0) and (TIPO_DOC = 'NF') and (SERIE_NF = ?) and (NR_NF > ?) Order by NR_NF"),
                { s.filial, s.serie, *forcado });
            qint64 numero = *forcado + 1;
            while (guardados.next() && guardados.value(0).toLongLong() == numero)
                ++numero;
            return int(numero);
        }
        // The max turns a series that has no row yet into 0 instead of an empty result.
        const qint64 tomado = Consulta_Valor_SQL(
            QStringLiteral("Select coalesce(max(ULTIMO_NUMERO), 0) From NUMERACAO_DOC") + kCondicaoSerie, s.chave())
                                  .toLongLong();
        // Last taken 120 and highest stored 118 proposes 121, since 119 and 120 may have been
        // drawn and not stored.
        return int(std::max(tomado, maiorGuardado(s)) + 1);
    } catch (const std::exception& erro) {
        throw Erro(QStringLiteral("Erro ao numerar o documento:\r") + textoDoErro(erro));
    }
}

void Registra_Numero_NF_Tomado(int filial, qint64 numero, TDescTransacao& transacao)
{
    const QString serie = Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), chaveSerie(QStringLiteral("NF")), QString::number(filial), false)
                              .trimmed();
    Toma_Numero_Fiscal(filial, QStringLiteral("NF"), serie, numero, transacao);
}

void Toma_Numero_Fiscal(int filial, const QString& tipo, const QString& serie, qint64 numero, TDescTransacao& transacao)
{
    const Serie s { filial, tipo, serie.trimmed(), QStringLiteral("NR_NF") };
    // travarSerie's select is given no transaction, so the caller's is put in use for this scope.
    // The row then stays locked until the caller commits or rolls back. There is no retry here: a
    // lock conflict goes up to the caller.
    const TransacaoEmUso emUso(transacao);
    const qint64 ultimo = travarSerie(s, transacao);
    // A number below the last one, say 90 after 120, leaves the row as it is; otherwise later
    // draws would repeat numbers.
    if (numero > ultimo)
        gravarUltimo(s, numero, transacao);
}

int SequenciaDOC_VenBasic(const QString& filial, const QString& tipo, const QString& coluna, bool somaUm)
{
    const QString chave = chaveSerie(tipo);
    const QString serie = chave.isEmpty()
        ? QString()
        : Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, filial, false).trimmed();
    if (serie.isEmpty() || serie == QLatin1String("0"))
        avisarSerieAusente(tipo);
    // The column goes into SQL text in maiorGuardado, so it has to pass as a plain name before any
    // query is built.
    exigirNomeSql(coluna);
    // Upper case and trimmed, so "nr_nf" and "NR_NF" lock the same row and count together.
    const Serie s { filial.trimmed().toInt(), tipo, serie, coluna.trimmed().toUpper() };
    try {
        if (tipo == QLatin1String("NF") && s.coluna == QLatin1String("NR_NF")) {
            if (const auto forcado = numeroForcado()) {
                const qint64 numero = sortearSobTrava(s, [&](qint64, TDescTransacao& transacao) {
                    // Read again under the lock: the value read before it may already be used up.
                    // If the setting was emptied meanwhile, the earlier value still serves this
                    // draw.
                    const auto atual = numeroForcado(); // another workstation may have moved it
                    return sortearForcado(s, atual.value_or(*forcado), transacao);
                });
                if (numero > 0)
                    return int(numero);
            }
        }
        // Only reads: no lock is taken and nothing is reserved, so the answer must not be used as
        // a new number.
        if (!somaUm)
            return int(maiorGuardado(s));
        // Taking the larger of the two covers numbers drawn and not yet stored as well as those
        // stored without passing through the row: last 0 and stored 57 gives 58.
        return int(
            sortearSobTrava(s, [&](qint64 ultimo, TDescTransacao&) { return std::max(ultimo, maiorGuardado(s)) + 1; }));
    } catch (const AbortoSilencioso&) {
        // Must come before the general handler, which would turn a silent abort into a visible
        // error.
        throw;
    } catch (const std::exception& erro) {
        throw Erro(QStringLiteral("Erro ao numerar o documento:\r") + textoDoErro(erro));
    }
}

} // namespace pellurix
