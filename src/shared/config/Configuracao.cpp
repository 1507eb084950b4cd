#include "shared/config/Configuracao.h"

#include "shared/config/ChavesSecretas.h"
#include "shared/config/ChavesVivas.h"
#include "shared/config/ConfigFixada.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/firebird/EscritasConfig.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Cifra.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <stdexcept>

namespace pellurix {

namespace {
const QString kTabela = QStringLiteral("CONFIG");
const QString kSecaoCampo = QStringLiteral("SECAO_CAMPO");

Condicao daFilial(const QString& filial)
{
    return Condicao(QStringLiteral(" AND FILIAL = ?"), { filial.trimmed().toInt() });
}

// The branch's row of the key, read in one statement: whether there is one, and its content as stored.
struct LinhaConfig {
    bool existe = false;
    QString conteudo;
};

LinhaConfig lerLinha(const QString& chave, int filial)
{
    if (chave.isEmpty())
        return {};
    Verifica_Reconexao();
    QSqlQuery consulta = Executa_Select(
        QStringLiteral("Select CONTEUDO From CONFIG\nWhere SECAO_CAMPO = ?\n  AND FILIAL = ?"), { chave, filial });
    if (!consulta.next())
        return {};
    return { true, textoDoCampo(consulta, 0) };
}

using ChaveDaLeitura = QPair<int, QString>; // branch, key

// Reads of several keys of one branch share a statement, so few texts reach the statement cache: the list is
// padded to a multiple of this with the first key again.
constexpr qsizetype kPassoDaLista = 8;
// Well below the engine's limit on a list's length.
constexpr qsizetype kMaximoDaLista = 256;

// A key as the engine compares it: trailing blanks do not count.
QString semBrancosAoFim(QString chave)
{
    while (chave.endsWith(QLatin1Char(' ')))
        chave.chop(1);
    return chave;
}

// The branch's rows of the keys, one statement per list: a key without a row reads as missing. Matched as the
// engine compares text (trailing blanks do not count); of two rows of one key the first, as a single read has it.
QHash<QString, LinhaConfig> lerLinhas(const QStringList& chaves, int filial)
{
    QHash<QString, LinhaConfig> linhas;
    QHash<QString, QStringList> pedidasPorNome;
    for (const QString& chave : chaves) {
        linhas.insert(chave, {});
        pedidasPorNome[semBrancosAoFim(chave)].append(chave);
    }
    Verifica_Reconexao();
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += kMaximoDaLista) {
        QVariantList valores;
        const QStringList parte = chaves.mid(inicio, kMaximoDaLista);
        for (const QString& chave : parte)
            valores.append(chave);
        while (valores.size() % kPassoDaLista != 0)
            valores.append(parte.first());
        QString marcas = QStringLiteral("?");
        for (qsizetype i = 1; i < valores.size(); ++i)
            marcas += QStringLiteral(", ?");
        valores.append(filial);
        // "FILIAL + 0": with the bare column the engine goes through the branch's foreign-key index, i.e. every
        // setting of the branch (hundreds), instead of looking each key up in the key's index.
        QSqlQuery consulta
            = Executa_Select(QStringLiteral("Select SECAO_CAMPO, CONTEUDO From CONFIG\nWhere SECAO_CAMPO In (") + marcas
                    + QStringLiteral(")\n  AND FILIAL + 0 = ?"),
                valores);
        QSet<QString> achadas;
        while (consulta.next()) {
            for (const QString& chave : pedidasPorNome.value(semBrancosAoFim(consulta.value(0).toString()))) {
                if (achadas.contains(chave))
                    continue;
                achadas.insert(chave);
                linhas.insert(chave, { true, textoDoCampo(consulta, 1) });
            }
        }
    }
    return linhas;
}

// What a Config_Fixada holds on this thread.
struct Fixacao {
    int niveis = 0;
    quint64 alteracoes = 0; // the count of CONFIG changes the reads below belong to
    QHash<ChaveDaLeitura, LinhaConfig> lidas;
    QString tipo; // the outermost unit's kind: where it was made
    QSet<int> filiaisAdiantadas; // branches whose keys came in one statement since the reads were last dropped
    QList<ChaveDaLeitura> pedidas; // the keys this unit asked for, in order
    QSet<ChaveDaLeitura> jaPedidas;
    QHash<QString, QList<ChaveDaLeitura>> daUnidadeAnterior; // per kind, the keys its last unit asked for
};

Fixacao& fixacao()
{
    thread_local Fixacao f;
    return f;
}

// The keys of the branch the unit is likely to ask for: those the previous unit of its kind and this unit
// asked for, the one asked now first.
QStringList chavesAdiantadas(const Fixacao& f, int filial, const QString& pedida)
{
    QStringList chaves { pedida };
    QSet<QString> vistas { pedida };
    const auto juntar = [&](const QList<ChaveDaLeitura>& lista) {
        for (const ChaveDaLeitura& c : lista) {
            if (c.first == filial && !vistas.contains(c.second)) {
                vistas.insert(c.second);
                chaves.append(c.second);
            }
        }
    };
    juntar(f.daUnidadeAnterior.value(f.tipo));
    juntar(f.pedidas);
    return chaves;
}

// The row as the unit has it: read once while a Config_Fixada lives, afresh otherwise.
LinhaConfig linhaDaChave(const QString& chave, const QString& filialDada)
{
    const int filial = filialDada.trimmed().toInt();
    Fixacao& f = fixacao();
    if (f.niveis == 0 || chave.isEmpty() || Chave_Config_Viva(chave))
        return lerLinha(chave, filial);
    const quint64 alteracoes = firebird::Alteracoes_Config();
    if (alteracoes != f.alteracoes) {
        f.lidas.clear();
        f.filiaisAdiantadas.clear();
        f.alteracoes = alteracoes;
    }
    const ChaveDaLeitura chaveDaLeitura(filial, chave);
    if (!f.jaPedidas.contains(chaveDaLeitura)) {
        f.jaPedidas.insert(chaveDaLeitura);
        f.pedidas.append(chaveDaLeitura);
    }
    const auto guardada = f.lidas.constFind(chaveDaLeitura);
    if (guardada != f.lidas.constEnd())
        return *guardada;
    QHash<QString, LinhaConfig> linhas;
    if (f.filiaisAdiantadas.contains(filial)) {
        linhas.insert(chave, lerLinha(chave, filial));
    } else {
        linhas = lerLinhas(chavesAdiantadas(f, filial, chave), filial);
        f.filiaisAdiantadas.insert(filial);
    }
    // A change counted while they were read may have come after it: kept only when none came.
    if (firebird::Alteracoes_Config() == f.alteracoes) {
        for (auto linha = linhas.constBegin(); linha != linhas.constEnd(); ++linha)
            f.lidas.insert(ChaveDaLeitura(filial, linha.key()), linha.value());
    } else {
        f.filiaisAdiantadas.remove(filial);
    }
    return linhas.value(chave);
}

// The writers decide between insert and update on what their own transaction sees now.
bool existe(const QString& chave, const QString& filial)
{
    return lerLinha(chave, filial.trimmed().toInt()).existe;
}

void avisarChaveAusente(const QString& chave)
{
    ShowMessage(QStringLiteral("Erro na configuraçao do sistema (tabela CONFIG), nao foi encontrado a SECAO_CAMPO ")
        + chave + QStringLiteral(" para a filial em questao \rNao se preocupe, nada grave, mas comunique ao suporte"));
}

QString ler(const QString& tipo, const QString& chaveDada, const QString& filial, bool verificar)
{
    const QString chave = chaveDada.toUpper();
    const LinhaConfig linha = linhaDaChave(chave, filial);
    if (verificar && !linha.existe) {
        avisarChaveAusente(chave);
        return {};
    }
    // CONTEUDO comes back as stored, never upper-cased; an empty one reads "0" but as text.
    const QString valor
        = linha.conteudo.isEmpty() && tipo != QLatin1String("TXT") ? QStringLiteral("0") : linha.conteudo;
    if (!Chave_Config_Secreta(chave) || valor.isEmpty())
        return valor;
    return Decifra_Segredo(valor).value_or(QString());
}

QString filialLogada()
{
    return QString::number(sessao().iCodigoFilial);
}

void insereChave(const QString& chave, const QString& armazenado, const QString& filial, TDescTransacao& transacao)
{
    const qint64 chaveConfig
        = Proxima_Chave_Generator(QStringLiteral("CONFIG_GENERATOR"), kTabela, QStringLiteral("CHAVE_CONFIG"));
    InsereRegisto(kTabela,
        { QStringLiteral("CHAVE_CONFIG"), kSecaoCampo, QStringLiteral("CONTEUDO"), QStringLiteral("FILIAL") },
        { chaveConfig, chave, armazenado, filial.trimmed().toInt() }, transacao);
}
} // namespace

void ConfigGrava_Na_Transacao(
    const QString& sSecao_Campo, const QString& sConteudo, const QString& filial, TDescTransacao& transacao)
{
    const QString chave = sSecao_Campo.toUpper();
    if (Chave_Config_Secreta(chave))
        throw Erro(QStringLiteral("A chave ") + chave + QStringLiteral(" guarda um segredo e não é gravada por aqui."));
    if (sConteudo.size() > 1000)
        throw Erro(QStringLiteral("O conteúdo da chave ") + chave + QStringLiteral(" passa de 1000 caracteres."));
    // The look-up too reads inside the caller's transaction: a key it inserted earlier is seen.
    const TransacaoEmUso emUso(transacao);
    if (existe(chave, filial))
        AlteraRegistro(kTabela, QStringLiteral("CONTEUDO"), sConteudo,
            Condicao(QStringLiteral(" where SECAO_CAMPO = ? AND FILIAL = ?"), { chave, filial.trimmed().toInt() }),
            transacao);
    else
        insereChave(chave, sConteudo, filial, transacao);
}

QString Le_Config(const QString& tipo, const QString& chave)
{
    if (sessao().iCodigoFilial < 1)
        return {};
    return ler(tipo, chave, filialLogada(), true);
}

QString Le_Config_Filial(const QString& tipo, const QString& chave, const QString& filial)
{
    return ler(tipo, chave, filial, true);
}

QString Le_Config_Silencioso(const QString& tipo, const QString& chave, bool verificar)
{
    if (sessao().iCodigoFilial < 1)
        return {};
    return ler(tipo, chave, filialLogada(), verificar);
}

QString Le_Config_Filial_Silencioso(const QString& tipo, const QString& chave, const QString& filial, bool verificar)
{
    return ler(tipo, chave, filial, verificar);
}

bool Existe_Chave_Config(const QString& chave, const QString& filial)
{
    return linhaDaChave(chave.toUpper(), filial).existe;
}

Config_Fixada::Config_Fixada(std::source_location onde)
{
    Fixacao& f = fixacao();
    if (f.niveis++ > 0)
        return;
    f.lidas.clear();
    f.filiaisAdiantadas.clear();
    f.pedidas.clear();
    f.jaPedidas.clear();
    f.tipo = QString::fromUtf8(onde.file_name()) + QLatin1Char(':') + QString::number(onde.line());
}

Config_Fixada::~Config_Fixada()
{
    Fixacao& f = fixacao();
    if (--f.niveis > 0)
        return;
    f.daUnidadeAnterior.insert(f.tipo, f.pedidas);
    f.lidas.clear();
    f.filiaisAdiantadas.clear();
    f.pedidas.clear();
    f.jaPedidas.clear();
}

QString Le_Config_Empresa(const QString& nome)
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-") + nome);
}

bool ConfigGrava_Filial(
    const QString& sSecao_Campo, const QString& sConteudo, const QString& sConteudoLinhaCol, const QString& filial)
{
    const QString chave = sSecao_Campo.toUpper();
    QString conteudo = sConteudo;
    if (sConteudoLinhaCol == QLatin1String("S")) {
        conteudo.remove(QLatin1Char(' '));
        bool inteiro = false;
        conteudo.toInt(&inteiro);
        if (!inteiro) {
            const QString erro = QLatin1Char('\'') + conteudo + QStringLiteral("' is not a valid integer value");
            ExibeMsg(
                QStringLiteral("Erro gravando configuraçao,|possivelmente campo Linha ou Coluna,|Seçao ...........: ")
                    + chave + QStringLiteral("|Conteúdo Inválido: ")
                    + (conteudo.isEmpty() ? QStringLiteral("Vazio") : conteudo)
                    + QStringLiteral("|Linha / Coluna até pode ser zero mas nao vazio||") + erro,
                QStringLiteral("GRAVANDO CONFIGURAÇAO"), MsgErro);
            throw Erro(erro);
        }
    }
    const bool secreta = Chave_Config_Secreta(chave);
    // Secrets are encrypted before the write, so neither the table nor any log ever holds them in plain.
    const QString armazenado = secreta && !conteudo.isEmpty() ? Cifra_Segredo(conteudo) : conteudo;
    // The limit is the column's: an encrypted secret is longer than its plain text.
    if (conteudo.trimmed().size() > 1000 || armazenado.size() > 1000) {
        ExibeErroSuporte(QStringLiteral("A configuração não foi gravada: o seu conteúdo está limitado a 1000 "
                                        "caracteres e o informado tem ")
                + QString::number(secreta ? armazenado.size() : conteudo.size()) + QStringLiteral(".||Conteúdo ... : ")
                + (secreta ? QStringLiteral("********") : conteudo) + QStringLiteral("||Seção ...... : ") + chave
                + QStringLiteral("||Linha/Coluna : ") + sConteudoLinhaCol + QStringLiteral("||"),
            QStringLiteral("MSG-29032016184339"), QStringLiteral("ConfigGrava"),
            QStringLiteral("ERRO GRAVANDO CONFIGURAÇÃO"), MsgErro);
        return false;
    }

    // Several workstations write one setting at once (a day's counter, a model's note text): the one that meets the
    // other's write runs its unit again, as every save does; only another failure is told.
    enum class Etapa { Alteracao, Insercao, Confirmacao };
    Etapa etapa = Etapa::Alteracao;
    try {
        return Repete_Se_Conflito([&] {
            TDescTransacao transacao;
            if (!ConfigTransa(transacao))
                return false;
            try {
                if (existe(chave, filial)) {
                    etapa = Etapa::Alteracao;
                    AlteraRegistro(kTabela, QStringLiteral("CONTEUDO"), armazenado,
                        Condicao(QStringLiteral(" where SECAO_CAMPO = ? AND FILIAL = ?"),
                            { chave, filial.trimmed().toInt() }),
                        transacao);
                } else {
                    etapa = Etapa::Insercao;
                    insereChave(chave, armazenado, filial, transacao);
                }
                etapa = Etapa::Confirmacao;
                CommitTransa(transacao);
            } catch (...) {
                // Rolled back before a box or a new round: other workstations must not wait on this row meanwhile.
                try {
                    RoolBack(transacao);
                } catch (const std::exception&) {
                }
                throw;
            }
            return true;
        });
    } catch (const AbortoSilencioso&) {
        return false; // the user stopped waiting for the row: nothing written
    } catch (const std::exception& erro) {
        switch (etapa) {
        case Etapa::Insercao: // a failed insert of a new key reaches the caller with nothing committed
            throw;
        case Etapa::Alteracao:
            ExibeErroSuporte(QStringLiteral("A configuração não foi gravada.|Seção ...... : ") + chave
                    + QStringLiteral("|Conteúdo ... : ") + (secreta ? QStringLiteral("********") : conteudo)
                    + QStringLiteral("|Linha/Coluna : ") + sConteudoLinhaCol + QLatin1Char('|'),
                QStringLiteral("MSG-29032016180514"), QStringLiteral("ConfigGrava"),
                QStringLiteral("ERRO GRAVANDO CONFIGURAÇÃO"), MsgErro);
            return false;
        case Etapa::Confirmacao:
            ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transaçao será cancelada"),
                QStringLiteral("ERRO GRAVAR CONFIGURAÇAO"), MsgErro);
            return false;
        }
        throw;
    }
}

bool ConfigGrava(const QString& sSecao_Campo, const QString& sConteudo, const QString& sConteudoLinhaCol)
{
    return ConfigGrava_Filial(sSecao_Campo, sConteudo, sConteudoLinhaCol, filialLogada());
}

bool ConfigGrava_Tela(const QString& sSecao_Campo, const QString& sConteudo, const QString& sConteudoLinhaCol)
{
    if (ConfigGrava(sSecao_Campo, sConteudo, sConteudoLinhaCol)) {
        QCoreApplication::processEvents();
        return true;
    }
    Restaura_Cursor_Ocupado();
    return false;
}

bool Existe_Config_Filial()
{
    return MostraCampo_Count(kTabela, QStringLiteral("CHAVE_CONFIG"), daFilial(filialLogada())).toLongLong() > 0;
}

bool Verifica_Config_Vazia()
{
    if (MostraCampo_Count(kTabela, QStringLiteral("CHAVE_CONFIG")).toLongLong() > 0)
        return false;
    ExibeMsg(QStringLiteral("Nao existe configuraçao do sistema definida.|Nao foi encontrado nenhum registro na tabela "
                            "[CONFIG].|Entre em contato com o suporte técnico do sistema."),
        QStringLiteral("CONFIGURAÇAO DO SISTEMA"), MsgErro);
    return true;
}

QString Versao_Sistema_Config()
{
    const QString valor = Le_Config(QStringLiteral("TXT"), QStringLiteral("VERSAO_PELLURIX"));
    const int inicio = valor.indexOf(QStringLiteral("Versao"));
    const QString versao = valor.mid(inicio < 0 ? 0 : inicio, 30).trimmed();
    return versao.isEmpty() ? versaoPrograma().sVersaoSistema : versao;
}

void Atualiza_Versao_Remota()
{
    const QString versao = Versao_Sistema_Config().mid(6);
    const QVariant chave
        = Consulta_Valor_SQL(QStringLiteral("select chave_config from config where secao_campo = ? AND FILIAL = ?"),
            { QStringLiteral("VERSAO_PELLURIX_REMOTO"), sessao().iCodigoFilial });
    if (chave.isValid() && !chave.toString().trimmed().isEmpty())
        ConfigGrava(
            QStringLiteral("VERSAO_PELLURIX_REMOTO"), QStringLiteral("WEB-") + versao.trimmed(), QStringLiteral("N"));
}

} // namespace pellurix
