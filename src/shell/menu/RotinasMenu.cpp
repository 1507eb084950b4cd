/*
 * Holds the checks and housekeeping around the main window: it compares the releases of installer,
 * database and program, composes status texts, creates missing settings, asks about the PROCON
 * notice and repairs some data. Settings are read and written through the configuration routines,
 * mostly for the logged branch, so the session must already have one. The document clean-ups pass
 * through emTransacao, one transaction for each statement, so a failure does not undo or stop the
 * others. The repairs look at the data first where a write is not needed on each run.
 */
#include "shell/menu/RotinasMenu.h"

#include "platform/Encerramento.h"
#include "platform/Relogio.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "shell/autorizacao/TecnicoSuporte.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QLocale>
#include <memory>

namespace pellurix {

namespace {
const QString kConfig = QStringLiteral("CONFIG");

// The value of a key of the logged branch by a direct look-up (no message when missing).
QString valorConfig(const QString& chave)
{
    return MostraCampo_Txt(kConfig, QStringLiteral("SECAO_CAMPO"), chave, QStringLiteral("CONTEUDO"),
        Condicao(QStringLiteral(" AND FILIAL = ?"), { sessao().iCodigoFilial }));
}

// Asks for the key column and not for CONTEUDO, so a key stored with an empty value still counts
// as present and is not given a default again.
bool existeConfig(const QString& chave, int filial)
{
    return !MostraCampo_Txt(kConfig, QStringLiteral("SECAO_CAMPO"), chave, QStringLiteral("CHAVE_CONFIG"),
        Condicao(QStringLiteral(" AND FILIAL = ?"), { filial }))
                .isEmpty();
}

// One statement of the show in its own transaction; a failure leaves the others going on.
template <class Escrita> void emTransacao(Escrita escrita, const QString& tituloErro)
{
    // An exception in escrita skips the commit, so nothing of that statement is confirmed.
    // AbortoSilencioso ends without a word; other errors are shown only when the caller gave a
    // title, which makes an empty tituloErro the way to run a clean-up quietly.
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Menu principal"));
        escrita(unidade.transacao());
        unidade.commit();
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& erro) {
        if (!tituloErro.isEmpty())
            ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), tituloErro, MsgErro);
    }
}

bool contemProcon(const QString& texto)
{
    return texto.toUpper().contains(QStringLiteral("PROCON"));
}

// The same question serves both documents; the three texts name the document, the fields searched
// and what they must contain. The caller compares the answer with RespSim.
int perguntaProcon(const QString& documento, const QString& campos, const QString& final)
{
    const QString uf = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false);
    return ExibeMsg(QStringLiteral("#*DEFAULT=SIM*#Você é um contribuinte do ") + uf
            + QStringLiteral("porém não encontrei a mensagem do PROCON DF nos campos ") + campos
            + QStringLiteral("deseja incluir agora esta mensagem na ") + documento
            + QStringLiteral(
                " ? |(RECOMENDADO é SIM)|Você também pode clicar em NÃO para que um técnico faça isso manualmente para "
                "você evitando apagar possíveis informações já contidas nas OBS do documento fiscal.|Para evitar esta "
                "mensagem ao abrir o sistema, tem que ")
            + final,
        QStringLiteral("MENSAGEM PROCON DF"), MsgPergunta);
}
} // namespace

// A program ahead of either of the others is tested first and decides the result, even when it is
// behind the third. With the numbers program 5, database 4 and installer 6 the answer is
// SistemaDesatualizado, not ExecutavelDesatualizado. Iguais therefore needs all three to be the
// same.
SituacaoVersoes Compara_Versoes(const QString& instalador, const QString& banco, const QString& programa)
{
    const qint64 inst = Numero_Versao(instalador);
    const qint64 bd = Numero_Versao(banco);
    const qint64 prog = Numero_Versao(programa);
    if (prog > bd || prog > inst)
        return SituacaoVersoes::SistemaDesatualizado;
    if (prog < bd || prog < inst)
        return SituacaoVersoes::ExecutavelDesatualizado;
    return SituacaoVersoes::Iguais;
}

// True lets the system go on: either the three releases agree, or a technician authorises the
// access after the warning. The installer's release is brought up to date before the comparison,
// so a newer program is not held back by an old entry in the ini file, while the database's
// release is only read.
bool Verifica_Versoes()
{
    const QString programa = versaoPrograma().sVersaoSistema;
    QString instalador
        = Le_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), QStringLiteral("VERSAO_SISTEMA")).trimmed();
    // The program installs itself (its first start makes the installation): a newer one records its release in
    // the installation as the installer did; an older one leaves it, and is told below.
    if (instalador.isEmpty() || Numero_Versao(instalador) < Numero_Versao(programa)) {
        instalador = programa.left(8) + QStringLiteral(".001");
        Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), QStringLiteral("VERSAO_SISTEMA"), instalador);
    }
    // The release of the database is kept once, under branch 1, whatever branch is logged.
    const QString banco = MostraCampo_Txt(kConfig, QStringLiteral("SECAO_CAMPO"), QStringLiteral("GERAL-VERSAO_BANCO"),
        QStringLiteral("CONTEUDO"), Condicao(QStringLiteral(" AND FILIAL = 1")));
    const SituacaoVersoes situacao = Compara_Versoes(instalador, banco, programa);
    if (situacao == SituacaoVersoes::Iguais)
        return true;
    const QString detalhes = QStringLiteral("||Contate o suporte e informe essa mensagem:||Versão do Instalador.: ")
        + instalador + QStringLiteral("|Versão do Atualizador: ") + banco + QStringLiteral("|Versão do EXE........: ")
        + programa;
    if (situacao == SituacaoVersoes::SistemaDesatualizado)
        ExibeMsg(QStringLiteral("Prezado usuário, o sistema está desatualizado.") + detalhes,
            QStringLiteral("Sistema Desatualizado"), MsgAviso);
    else
        ExibeMsg(QStringLiteral("Prezado usuário, este executável está desatualizado.") + detalhes,
            QStringLiteral("Sistema Desatualizado"), MsgInformacao);
    return Autoriza_Acesso_Tecnico(
        QStringLiteral("ACESSAR O SISTEMA DESATUALIZADO PARA FINS DE TESTE #USER_QUORVANE#"));
}

QString Texto_Status_Empresa()
{
    return QStringLiteral("CNPJ:") + Le_Config_Empresa(QStringLiteral("CGC")) + QStringLiteral("/[")
        + Nome_Filial(sessao().iCodigoFilial) + QStringLiteral("] [") + Le_Config_Empresa(QStringLiteral("Nome"))
        + QLatin1Char(']');
}

// The month name comes from a fixed Brazilian locale, so it does not follow the language of the
// workstation: 5 March 2024 gives " 05 de março de 2024", with the leading space.
QString Texto_Status_Data(const QDate& data)
{
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    return QLatin1Char(' ') + data.toString(QStringLiteral("dd")) + QStringLiteral(" de ")
        + portugues.monthName(data.month()) + QStringLiteral(" de ") + data.toString(QStringLiteral("yyyy"));
}

void Prepara_Configuracao_Menu(const QString& titulo)
{
    const int filial = sessao().iCodigoFilial;
    for (const QString& chave : { QStringLiteral("NOTA_FISCAL_CONSUMIDOR-PERGUNTAR_SEMPRE_CPF_NA_NOTA"),
             QStringLiteral("PEDIDO-MOSTRAR_ESTADO_TELA_AO_GRAVAR_PED_ORC") }) {
        // The default "N" is written only where the key is missing; without this test an answer
        // chosen by the user would be reset on each call.
        if (!existeConfig(chave, filial))
            ConfigGrava(chave, QStringLiteral("N"), QString());
    }
    // The title is stored under the key that the logon window reads back for its own caption.
    if (!ConfigGrava(QStringLiteral("VERSAO_PELLURIX"), titulo, QString()))
        ExibeMsg(QStringLiteral("Não foi possível gravar a versão do Pellurix no banco de dados."),
            QStringLiteral("VERSÃO PELLURIX"), MsgErro);
    Atualiza_Versao_Remota();
}

// Applies only to branches in DF. The NFC-e footers and the NF-e notes are checked apart, so there
// may be no question, one or two. An answer other than yes writes nothing, and the question
// returns on the next call until one of the fields contains the word PROCON.
void Aviso_Procon()
{
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false).trimmed()
        != QLatin1String("DF"))
        return;
    const QString textoProcon = QStringLiteral("PROCON DF : FONE 151 SCS ED VENANCIO 2000 BL B-60 SL 240");
    // One of the two footers with the word is enough, in upper or lower case.
    if (!contemProcon(valorConfig(QStringLiteral("Imp_Fiscal-Rodape_1")))
        && !contemProcon(valorConfig(QStringLiteral("Imp_Fiscal-Rodape_2")))) {
        // A yes replaces the whole of footer 1, including a text already there; the question
        // itself warns of this.
        if (perguntaProcon(QStringLiteral("NFC-e"), QStringLiteral("de OBS da NFC-e, isto é obrigatório por LEI, "),
                QStringLiteral("possuir ao menos a palavra PROCON na OBS1 ou OBS2."))
            == RespSim)
            ConfigGrava(QStringLiteral("Imp_Fiscal-Rodape_1"), textoProcon, QString());
    }
    bool obsComProcon = false;
    // Looks through OBS1 to OBS7 and stops at the first one with the word, which saves the
    // remaining look-ups.
    for (int i = 1; i <= 7 && !obsComProcon; ++i)
        obsComProcon = contemProcon(valorConfig(QStringLiteral("NOTA_FISCAL-OBS%1").arg(i)));
    if (!obsComProcon) {
        if (perguntaProcon(QStringLiteral("NFE-e"),
                QStringLiteral("de OBS1 a OBS7 da NFE-e, isto é obrigatório por LEI, "),
                QStringLiteral("possuir ao menos a palavra PROCON na OBS"))
            == RespSim)
            ConfigGrava(QStringLiteral("NOTA_FISCAL-OBS1"), textoProcon, QString());
    }
}

// Touches only the documents whose STATUS_NF is null, so a second run finds nothing left to do.
// The empty title keeps a failure silent.
void Limpa_Status_NF()
{
    emTransacao(
        [](TDescTransacao& t) {
            Grava_Status_NF(t, QString(""), Condicao(QStringLiteral("where STATUS_NF is null")));
        },
        QString());
}

// Two independent clean-ups: a failure in deleting the VEN_BASIC rows with a key of zero or less
// is silent and does not keep the customer update from running, whose failure is shown.
void Limpezas_Documentos()
{
    emTransacao(
        [](TDescTransacao& t) {
            ExcluiRegistro(QStringLiteral("VEN_BASIC"), Condicao(QStringLiteral(" where CHAVE_TABELA <= 0")), t);
        },
        QString());
    emTransacao(
        [](TDescTransacao& t) {
            // Both code 1 and the name CONSUMIDOR are required, so a real customer registered
            // under code 1 keeps the document number.
            AlteraRegistro(QStringLiteral("CLIENTES"), QStringLiteral("CGC_CPF"), QString(),
                Condicao(QStringLiteral(" where CODIGO_CLIENTE = 1 and NOME = ?"), { QStringLiteral("CONSUMIDOR") }),
                t);
        },
        QStringLiteral("CLIENTES"));
}

// A series of separate repairs. The first writes today's date for branch 1 only while the setting
// is blank and the program's version contains "2024", so a date already stored is not overwritten.
void Manutencoes_Banco()
{
    if (Le_Config_Filial_Silencioso(
            QStringLiteral("TXT"), QStringLiteral("NFE-DATA_VERSAO_ASSISTENTE"), QStringLiteral("1"), false)
            .trimmed()
            .isEmpty()
        && versaoPrograma().sVersaoSistema.contains(QStringLiteral("2024")))
        ConfigGrava_Filial(QStringLiteral("NFE-DATA_VERSAO_ASSISTENTE"),
            plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")), QString(), QStringLiteral("1"));

    // RDB$RELATION_FIELDS is Firebird's own table of columns. The delete runs only if RECUPERA_DOC
    // has the column CODIGO; otherwise the table is left alone. It removes the rows logged before
    // today and keeps those of the current day.
    const QVariant temCodigo = Consulta_Valor_SQL(
        QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?"),
        { QStringLiteral("RECUPERA_DOC"), QStringLiteral("CODIGO") });
    if (temCodigo.toInt() > 0)
        Executa_SQL_Transacao(
            QStringLiteral("DELETE FROM RECUPERA_DOC WHERE CAST(DATA_HORA_LOG AS DATE) < CURRENT_DATE"),
            QStringLiteral("RECUPERA_DOC"));

    // The row of 5.918 serves as the sample: only if it still holds "|400|900|" is the order
    // turned to "|900|400|", and then for all the purchase returns, not just for that row.
    if (MostraCampo_Txt(QStringLiteral("NAT_OPER"), QStringLiteral("CODIGO_NATUREZA"), QStringLiteral("5.918"),
            QStringLiteral("CSOSN_SUGESTAO"))
            .trimmed()
        == QLatin1String("|400|900|"))
        Executa_SQL_Transacao(
            QStringLiteral(
                "UPDATE NAT_OPER N   SET N.CSOSN_SUGESTAO = '|900|400|'  WHERE N.FINALIDADE = 'DEVOLUCAO_DE_COMPRA'"),
            QStringLiteral("NAT_OPER"));

    // The generic code is created when missing, with the sequence after the highest one. MATCHING
    // makes the statement update a row with the same code instead of adding a second.
    if (MostraCampo_Txt(
            QStringLiteral("NCM"), QStringLiteral("COD_NCM"), QStringLiteral("00000000"), QStringLiteral("COD_NCM"))
            .isEmpty())
        Executa_SQL_Transacao(
            QStringLiteral(
                "UPDATE OR INSERT INTO NCM (COD_NCM, DESCRICAO, SEQUENCIA)   VALUES ('00000000', 'NCM GENERICO PARA "
                "DIVERSOS - NÃO "
                "RECOMENDÁVEL PELA RECEITA (SEFAZ)', (select max(sequencia)+1 from ncm)) MATCHING (COD_NCM)"),
            QStringLiteral("NCM"));
    // Runs on each call, so a row that already existed with another description also gets this
    // text.
    Executa_SQL_Transacao(
        QStringLiteral(
            "UPDATE NCM SET DESCRICAO = 'NCM GENERICO PARA DIVERSOS - NÃO RECOMENDÁVEL PELA RECEITA (SEFAZ)' WHERE "
            "COD_NCM = '00000000' "),
        QStringLiteral("NCM"));
    // The 2024 ICMS rates of the branch's state, once.
    Atualiza_Aliquotas_ICMS_2024();
}

// Reads the waiting times from the section Imp_Fiscal of the local ini file. A missing entry, a
// text that is not a whole number and 0 all give the default: for TEF_TEMPO_TEF_MS_PAGTO_TEF,
// "abc" or "0" results in 500, while "800" results in 800. The table therefore always has an entry
// for each key of the list.
QHash<QString, int> Le_Tempos_TEF()
{
    static const QList<QPair<const char*, int>> padroes = {
        { "TEF_TEMPO_TEF_MS_PROCURANDO_INTPOS", 1000 },
        { "TEF_TEMPO_TEF_MS_ESPERA_RESPOSTA_TEF", 1500 },
        { "TEF_TEMPO_TEF_MS_PROCESSAR_PAGTO_TRANSA_TEF", 3000 },
        { "TEF_TEMPO_TEF_MS_PAGTO_TEF", 500 },
        { "TEF_TEMPO_TEF_MS_FORMAR_PAGTO", 500 },
        { "TEF_TEMPO_TEF_MS_ADMTEF_VENDA", 500 },
        { "TEF_TEMPO_TEF_MS_TOTAL_DESCONTOS", 500 },
        { "TEF_TEMPO_TEF_MS_VENDA_ECF", 500 },
        { "TEF_TEMPO_TEF_MS_PLANO_PAGAMENTO_CARTAO", 500 },
        { "TEF_TEMPO_TEF_MS_PLANO_PAGAMENTO_CHEQUE", 500 },
        { "TEF_TEMPO_TEF_MS_MODIFICAR_FORMAS_PAGTO", 500 },
        { "TEF_TEMPO_TEF_MS_CHECA_ESTRURA_BD", 10 },
        { "TEF_TEMPO_TEF_MS_ID_DOC_VENDA", 10 },
        { "TEF_TEMPO_TEF_MS_VENDA_MYSQL", 10 },
        { "TEF_TEMPO_TEF_MS_ACRESCIMOS_VENDA", 10 },
        { "TEF_TEMPO_TEF_MS_SEG_EXIBE_MENSAGEM", 1 },
    };
    const QString arquivo = Caminho_Ini_Local();
    const ArquivoIni ini(arquivo);
    QHash<QString, int> tempos;
    for (const auto& [chave, padrao] : padroes) {
        const QString nome = QString::fromLatin1(chave);
        bool ok = false;
        const int valor = ini.valor(QStringLiteral("Imp_Fiscal"), nome, QString()).trimmed().toInt(&ok);
        tempos.insert(nome, ok && valor != 0 ? valor : padrao);
    }
    // This one time is also copied to the session's local settings; the others are found only in
    // the returned table.
    sessao().ConfigLocalMaq.iTempoTefMsVendaMySQL = tempos.value(QStringLiteral("TEF_TEMPO_TEF_MS_VENDA_MYSQL"));
    return tempos;
}

// Both marks are searched in the whole path without regard to case, so a folder name can satisfy
// them too: "C:\dados\zoze.dll" is accepted and "C:\dados\zoze.fdb" is not.
bool Nome_Banco_Recomendado(const QString& database)
{
    const QString texto = database.toUpper();
    return texto.contains(QStringLiteral(".DLL")) && texto.contains(QStringLiteral("ZOZE"));
}

} // namespace pellurix
