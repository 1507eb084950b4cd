/*
 * Holds the state of the NFS-e screen and applies the rules of its fields, searches and buttons. A
 * document starts in Prepara_Nova_NFSe or Carrega_NFSe, is edited field by field, and is copied by
 * Registro into the record to be stored. Edits that affect money end in Calcula_Totais, which
 * rereads the settings, recalculates the values and lets the automatic payment line follow the net
 * value. The situation decides whether the document may change, and a settled receivable locks its
 * payment plan.
 */
#include "nfse/tela/TelaNFSeModelo.h"

#include "config/AbasNotas.h"
#include "finance/receivables_payables/DialogoParcelas.h"
#include "nfse/tela/ConsultasTelaNFSe.h"
#include "nfse/tela/OrdemServicoNFSe.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/config/ConfigFixada.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/financeiro/TextosFinanceiros.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QSqlRecord>

namespace pellurix::nfse {

namespace {

const QString kTituloAtencao = QStringLiteral("Atenção!");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QString hojeTexto()
{
    return plataforma::hoje().toString(kFormatoData);
}

// Trimmed because the codes read through it are compared exactly, such as "S" for withheld ISS and
// the status letters.
QString campoNFSe(const QSqlQuery& q, const char* nome)
{
    return textoDoCampo(q, q.record().indexOf(QString::fromLatin1(nome))).trimmed();
}

Decimal valorNFSe(const QSqlQuery& q, const char* nome)
{
    return decimalDoCampo(q, q.record().indexOf(QString::fromLatin1(nome)));
}

// A null date gives empty text, which Carrega_NFSe tests to fall back from the competence date to
// the RPS date. Timestamps keep their time for formats that show it.
QString dataDoCampo(const QSqlQuery& q, const char* nome, const QString& formato)
{
    const QVariant v = q.value(QString::fromLatin1(nome));
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(formato);
    return v.toDate().toString(formato);
}

// Puts a blank choice at index 0. Code reading these lists counts on it: a real item has an index
// above 0, and a list of size 2 offers exactly one item.
QStringList comItemVazio(const QStringList& itens)
{
    QStringList lista { QString() };
    lista.append(itens);
    return lista;
}

bool textoDeData(const QString& texto, QString& reescrito)
{
    const std::optional<QDate> data = lerData(texto);
    // `reescrito` is written only for a valid date, so a refused entry leaves the document's
    // earlier date in place.
    if (!data || !data->isValid())
        return false;
    reescrito = data->toString(kFormatoData);
    return true;
}

} // namespace

int Indice_Item_Codigo(const QStringList& itens, const QString& codigo)
{
    if (codigo.isEmpty())
        return -1;
    // The trailing space makes the code match whole: "1.0" does not find "1.07  Text", while
    // "1.07" does. The first item containing it wins.
    const QString procurado = codigo + QLatin1Char(' ');
    for (int i = 0; i < itens.size(); ++i) {
        if (itens.at(i).contains(procurado))
            return i;
    }
    return -1;
}

QString Formata_CNAE(const QString& digitos)
{
    // Seven digits are regrouped, "6201501" becoming "6201-5/01"; text of another length comes
    // back as it is.
    if (digitos.size() != 7)
        return digitos;
    return digitos.left(4) + QLatin1Char('-') + digitos.mid(4, 1) + QLatin1Char('/') + digitos.mid(5);
}

QString Formata_NBS(const QString& digitos)
{
    // Nine digits are regrouped, "123456789" becoming "1.2345.67.89"; another length comes back
    // unchanged.
    if (digitos.size() != 9)
        return digitos;
    return digitos.left(1) + QLatin1Char('.') + digitos.mid(1, 4) + QLatin1Char('.') + digitos.mid(5, 2)
        + QLatin1Char('.') + digitos.mid(7);
}

TelaNFSeModelo::TelaNFSeModelo()
    : m_itensCNAE(comItemVazio(Lista_CNAE()))
    , m_itensLCCompletos(comItemVazio(Lista_Servicos_LC116()))
    , m_itensNBS(comItemVazio(Lista_NBS()))
    , m_avisoListas(Aviso_Listas_Servicos_Ausentes())
{
    m_itensLCCompletos.append(QStringLiteral("99.99"));
    // The full list stays as the reference; the working list is narrowed to the items of a chosen
    // CNAE and restored from it.
    m_itensLC = m_itensLCCompletos;
}

// The screen serves the Federal District alone: any other UF, an empty one included, gets the
// message and false.
bool TelaNFSeModelo::Verifica_UF_Emitente()
{
    const QString uf = Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-UF")).trimmed();
    if (uf == QLatin1String("DF"))
        return true;
    ExibeMsg(QStringLiteral("NFS-e não configurada para esta UF. (UF = %1)").arg(uf), QStringLiteral("UF DO EMITENTE"),
        MsgErro);
    return false;
}

// Rereads the settings and stops at the first one missing, in the order regime, series,
// environment, so the user sees one message at a time.
bool TelaNFSeModelo::Verifica_Configuracao_Abertura()
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    m_config = Le_Configuracao_Tela_NFSe();
    // Shows the message and answers false, so each check can return it directly.
    const auto falta = [](const QString& oQue) {
        ExibeMsg(QStringLiteral("Configure o %1 nas|Configurações do sistema, Guia NFS-e.").arg(oQue), kTituloAtencao,
            MsgErro);
        return false;
    };
    if (m_config.regime.isEmpty())
        return falta(QStringLiteral("Regime Especial de Tributação"));
    if (m_config.serie.isEmpty())
        return falta(QStringLiteral("Número de Série"));
    if (m_config.ambiente.isEmpty())
        return falta(QStringLiteral("Ambiente de Emissão"));
    return true;
}

ChaveSequenciaRps TelaNFSeModelo::chaveSequencia() const
{
    // The series comes from the document and the environment from the settings, so both must be
    // loaded before the sequence is prepared.
    return ChaveSequenciaRps { sessao().iCodigoFilial, m_doc.serie.trimmed(), m_config.homologacao() };
}

void TelaNFSeModelo::Prepara_Sequencia_RPS()
{
    const ChaveSequenciaRps chave = chaveSequencia();
    const std::optional<QString> nome = Nome_Generator_RPS(chave);
    if (!nome) {
        ExibeMsg(QStringLiteral("Configure o Número de Série nas|Configurações do sistema, Guia NFS-e."),
            kTituloAtencao, MsgErro);
        return;
    }
    // Kept before the sequence is created: Altera_Sequencia_RPS needs this name and does nothing
    // while it is empty.
    m_generatorRps = *nome;
    // The namespace is spelled out because this method has the same name as the function; without
    // it the compiler would find the method.
    const std::optional<qint64> proximo = nfse::Prepara_Sequencia_RPS(chave, m_generatorRps);
    if (!proximo)
        return;
    m_proximoRps = *proximo;
    Avisa_Sequencia_RPS_Divergente(chave, m_proximoRps);
}

void TelaNFSeModelo::Altera_Sequencia_RPS()
{
    // The tests run from left to right, so the technician's authorisation is asked for only when
    // the document may change and a generator name is known.
    if (!m_situacao.pendente() || m_generatorRps.isEmpty()
        || !Pede_Autorizacao_Tecnica(QStringLiteral("Alterar Próximo Número do RPS NFS-e")))
        return;
    QString resposta;
    Exibe_DialogoBox(QStringLiteral("NFS-e INFORMAR PRÓXIMO NÚMERO DE RPS"),
        QStringLiteral("Entre com o PRÓXIMO Nr. do RPS NFS-e : "), m_doc.rps, 9, QString(), false, true,
        QStringLiteral("0123456789"), resposta);
    // The cancel flag is read before the answer, so a cancelled dialog is not taken for a number.
    if (estadoInterface().bDialogoCancelado)
        return;
    const qint64 numero = Converte_Texto_Inteiro(resposta);
    ChaveSequenciaRps chave = chaveSequencia();
    // The checks for used numbers run on the branch of the document on screen, which after
    // Carrega_NFSe may differ from the session's.
    chave.filial = m_filialNFSe;
    // The next number shown changes only when the sequence was really moved.
    if (Altera_Proximo_Numero_RPS(chave, m_generatorRps, numero))
        m_proximoRps = numero;
}

void TelaNFSeModelo::limpaCampos()
{
    // Resets the document and what belongs to it: unlocked withholdings, the count of added
    // services and the source order. The plan, the settings and the settled flag are not touched
    // here; the callers handle them.
    m_doc = DocumentoTelaNFSe {};
    m_retencaoDesbloqueada = {};
    m_servicosAdicionados = 0;
    m_chaveDocumentoOrigem = 0;
    mostraSituacao(QString(), QString());
}

void TelaNFSeModelo::mostraSituacao(const QString& operacao, const QString& status)
{
    m_situacao = SituacaoTelaNFSe::deCodigos(operacao, status);
}

void TelaNFSeModelo::preencheEmpresa(int filial)
{
    const QString codigo = QString::number(filial);
    const QString nome
        = MostraCampo_Txt(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
    // Branch 1 reads "001 - NAME".
    m_doc.filial = QStringLiteral("%1 - %2").arg(filial, 3, 10, QLatin1Char('0')).arg(nome.trimmed());
    m_doc.codigoMunicipio
        = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("Empresa-Cidade-Codigo"), codigo).trimmed();
    m_doc.nomeMunicipio = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("Empresa-Cidade"), codigo).trimmed();
    m_doc.uf = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), codigo).trimmed();
    // Later steps work on this branch rather than the session's: Carrega_OS checks the order
    // against it and Registro stores it.
    m_filialNFSe = filial;
}

// Builds an empty document from the settings. The order matters: settings first, then the company,
// whose municipality the default taker copies, then the codes and the rate. False means that one
// of the three service codes is missing; the document is prepared all the same.
bool TelaNFSeModelo::Prepara_Nova_NFSe()
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    limpaCampos();
    m_plano.limpar();
    m_contasQuitadas = false;
    m_config = Le_Configuracao_Tela_NFSe();
    // Without a mandatory professional the document starts with code 1.
    if (!m_config.profissionalObrigatorio)
        m_doc.codigoTecnico = QStringLiteral("1");

    preencheEmpresa(sessao().iCodigoFilial);
    m_doc.cnpj = Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Cgc")).trimmed();
    m_doc.inscricaoMunicipal = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-INSC_MUNICIPAL")).trimmed();
    // A company without a municipal registration uses the state one in its place.
    if (m_doc.inscricaoMunicipal.isEmpty())
        m_doc.inscricaoMunicipal = Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-insc_Estadual")).trimmed();
    m_doc.atividadeMunicipal = m_config.codigoTributacaoMunicipal;
    m_doc.dataRps = hojeTexto();
    m_doc.dataCompetencia = hojeTexto();

    // The configured codes count even when the published lists are not installed: they are what is sent.
    m_doc.cnae = Somente_Digitos(m_config.cnae);
    // Runs before the configured service item is applied: a CNAE with a single item fills the item
    // and its municipal code, and a configured item then replaces the item.
    carregaItensLCDoCNAE();
    // The item is the first five characters of the setting, as in Seleciona_LC.
    if (!m_config.ramoServico.isEmpty())
        m_doc.itemLC = m_config.ramoServico.left(5);
    if (!m_config.nbs.isEmpty())
        m_doc.nbs = Somente_Digitos(m_config.nbs);

    m_doc.regime = m_config.regime.toInt();
    // The document holds the setting less one, so 1 becomes 0, the value Registro turns into
    // `optanteSimplesNacional`.
    m_doc.crt = m_config.crt - 1;
    m_doc.serie = m_config.serie;
    m_doc.timeOut = m_config.timeOut;
    // The empty status counts as pending, so the new document can be edited.
    mostraSituacao(QStringLiteral("I"), QString());
    // Code 1 loads the taker not informed, with the company's municipality filled in above.
    Carrega_Tomador(1);
    carregaInformacoesComplementares();

    if (m_config.aliquotaInvalida)
        ExibeMsg(kMsgAliquotaPadraoInvalida, kTituloAtencao, MsgErro);
    // Set even after the message about an invalid rate; the value is whatever the settings give as
    // the effective rate.
    m_doc.valores.aliquotaISS = m_config.aliquotaEfetiva();

    if (m_doc.cnae.isEmpty() || m_doc.itemLC.isEmpty() || m_doc.atividadeMunicipal.isEmpty()) {
        // An installation without the service lists has nothing to choose from there: the codes are typed.
        ExibeMsg(QStringLiteral("Configure o CNAE, Código de Serviço e Código de Tributação do Município|Na Tela de "
                                "Configurações do sistema, Guia NFS-e.")
                + (m_avisoListas.isEmpty() ? QString() : QLatin1Char('|') + m_avisoListas),
            kTituloAtencao, MsgErro);
        return false;
    }
    return true;
}

bool TelaNFSeModelo::carregaItensLCDoCNAE()
{
    // Begins with the full list, so an empty CNAE or one without rows leaves every item to choose
    // from. False tells the caller that the list was not narrowed.
    m_itensLC = m_itensLCCompletos;
    if (m_doc.cnae.isEmpty())
        return false;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT C.ITEM_SERV, C.ITEM_SERV_DESC, C.COD_TRIB_MUN FROM CNAE C "
                                                "WHERE C.CNAE = ? ORDER BY C.ITEM_SERV"),
        { m_doc.cnae.toLongLong() });
    QStringList itens;
    QString codigoUnico;
    while (q.next()) {
        const QString item = textoDoCampo(q, 0).trimmed();
        const QString descricao = textoDoCampo(q, 1).trimmed();
        // A description that already starts with its item is not prefixed again. The two spaces
        // also give Indice_Item_Codigo the space it searches for after the code.
        itens.append(descricao.startsWith(item) ? descricao : item + QStringLiteral("  ") + descricao);
        // Holds the code of the last row read, which is why it is used below only when there was a
        // single row.
        codigoUnico = textoDoCampo(q, 2).trimmed();
    }
    if (itens.isEmpty())
        return false;
    m_itensLC = comItemVazio(itens);
    // One possible item leaves nothing to choose: it is taken at once with its municipal code.
    // "1.07  Text" gives "1.07" after the cut at five characters and the trim.
    if (itens.size() == 1) {
        m_doc.itemLC = itens.first().left(5).trimmed();
        m_doc.atividadeMunicipal = codigoUnico;
    }
    return true;
}

void TelaNFSeModelo::carregaInformacoesComplementares()
{
    const QString filial = QString::number(sessao().iCodigoFilial);
    QStringList observacoes;
    for (int i = 1; i <= 7; ++i)
        // Read silently: a new installation has only the first of the seven.
        observacoes.append(
            Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal-Obs%1").arg(i), false).trimmed());
    QString& memo = m_doc.informacoesComplementares;
    // The flag tells the two layouts of these settings apart: before conversion seven separate
    // lines, afterwards pieces of one text.
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"), false).trimmed()
        != QLatin1String("S")) {
        // The old seven-line setting becomes the one text of 4,000 characters, once per branch.
        memo = observacoes.join(QLatin1Char('\n')).trimmed();
        for (int i = 1; i <= 7; ++i) {
            // A text of 2,500 characters is stored as 1,000, 1,000 and 500; the remaining settings
            // are blanked so that no old line is joined to it later.
            const QString pedaco = i <= 4 ? memo.mid((i - 1) * 1000, 1000) : QString();
            ConfigGrava_Filial(QStringLiteral("NOTA_FISCAL-OBS%1").arg(i), pedaco, QString(), filial);
        }
        ConfigGrava_Filial(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"), QStringLiteral("S"), QString(), filial);
    } else if (memo.isEmpty()) {
        // The pieces are cuts of one text, so they are joined without a separator, unlike the old
        // lines above. A text already in the document is kept.
        memo = observacoes.join(QString());
    }
    // Semicolons are dropped from the document's text after the settings have been written, so
    // this step does not alter the stored copy.
    memo.remove(QLatin1Char(';'));
}

// Shows a stored document. A key of 0 or below changes nothing, and a key without a row starts a
// new NFS-e. The row fills the document, then the receivables, the plan and the situation are
// read, and the totals are calculated last because they depend on all of these.
void TelaNFSeModelo::Carrega_NFSe(int chave)
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    if (chave <= 0)
        return;
    // The left join keeps a note whose sale row does not exist; the client code and the sale's
    // discount are then null.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT N.*, V.CODIGO_CLIENTE, V.DESCONTO_TOTAL_VR FROM VEN_NFS_T1 N "
                                                "LEFT JOIN VEN_BASIC V ON V.CHAVE_TABELA = N.CHAVE_TABELA_T1C1 "
                                                "WHERE N.CHAVE_TABELA_T1C1 = ?"),
        { chave });
    if (!q.next()) {
        Prepara_Nova_NFSe();
        return;
    }
    m_contasQuitadas = false;
    limpaCampos();
    m_config = Le_Configuracao_Tela_NFSe();
    // Regime, tax regime code and time-out come from the present settings, not from the stored
    // row.
    m_doc.regime = m_config.regime.toInt();
    m_doc.crt = m_config.crt - 1;
    m_doc.timeOut = m_config.timeOut;
    m_doc.chave = QString::number(chave);
    // The company data follow the branch stored in the note, which need not be the session's.
    preencheEmpresa(q.value(QStringLiteral("FILIAL_T1C45")).toInt());

    DocumentoTelaNFSe& d = m_doc;
    d.cnpj = campoNFSe(q, "PREST_CPF_CNPJ_T1C7");
    d.inscricaoMunicipal = campoNFSe(q, "PREST_IM_T1C8");
    d.rps = campoNFSe(q, "NR_RPS_T1C3");
    d.serie = campoNFSe(q, "SERIE_T1C6");
    d.numeroNFSe = campoNFSe(q, "NR_NF_T1C5");
    d.dataRps = dataDoCampo(q, "DATA_RPS_T1C2", kFormatoData);
    d.dataNFSe = dataDoCampo(q, "DATA_HORA_NF_T1C4", QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    d.dataCancelamento = dataDoCampo(q, "DATA_HORA_CANC_T1C52", QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    d.dataCompetencia = dataDoCampo(q, "DATA_COMPETENCIA_T1C57", kFormatoData);
    // A document without a stored competence date shows its RPS date there.
    if (d.dataCompetencia.isEmpty())
        d.dataCompetencia = d.dataRps;

    TomadorTelaNFSe& t = d.tomador;
    t.nome = campoNFSe(q, "TOMAD_RAZAO_T1C32");
    t.cpfCnpj = campoNFSe(q, "TOMAD_CPF_CNPJ_T1C30");
    t.inscricaoMunicipal = campoNFSe(q, "TOMAD_IM_T1C31");
    t.codigo = campoNFSe(q, "CODIGO_CLIENTE");
    t.endereco = campoNFSe(q, "TOMAD_ENDERECO_T1C33");
    t.numero = campoNFSe(q, "TOMAD_NUMERO_T1C34");
    t.complemento = campoNFSe(q, "TOMAD_COMPLEMENTO_T1C35");
    t.bairro = campoNFSe(q, "TOMAD_BAIRRO_T1C36");
    t.codigoCidade = campoNFSe(q, "TOMAD_COD_MUN_T1C37");
    // The city's name is looked up from its code; for an unknown code it stays empty.
    if (const std::optional<MunicipioTomador> m = Municipio_Do_Codigo(t.codigoCidade))
        t.cidade = m->nome;
    t.uf = campoNFSe(q, "TOMAD_UF_T1C39");
    t.cep = campoNFSe(q, "TOMAD_CEP_T1C38");
    t.fone = campoNFSe(q, "TOMAD_FONE_T1C41");
    t.email = campoNFSe(q, "TOMAD_EMAIL_T1C42");

    d.descricao = campoNFSe(q, "SERV_DESCRICAO_T1C10");
    d.codigoTecnico = campoNFSe(q, "SERV_TEC_T1C54");
    d.cnae = campoNFSe(q, "SERV_CNAE_T1C15");
    d.itemLC = campoNFSe(q, "SERV_ITEM_LC_T1C16");
    d.atividadeMunicipal = campoNFSe(q, "SERV_ATIVIDADE_MUN_T1C17");
    d.nbs = campoNFSe(q, "SERV_NBS_T1C46");
    d.informacoesComplementares = campoNFSe(q, "SERV_INF_CPL_T1C55");
    const QString responsavel = campoNFSe(q, "ISS_RESPONSAVEL_T1C14");
    // "T" becomes 1, "I" becomes 2 and anything else 0, the indexes Registro turns back into
    // letters.
    d.responsavel = responsavel == QLatin1String("T") ? 1 : (responsavel == QLatin1String("I") ? 2 : 0);

    ValoresServicoNFSe& v = d.valores;
    v.aliquotaISS = valorNFSe(q, "ISS_ALIQ_T1C11");
    v.valorServicos = valorNFSe(q, "SERV_VALOR_T1C9");
    v.descontoCondicionado = valorNFSe(q, "SERV_DESC_COND_T1C18");
    v.descontoIncondicionado = valorNFSe(q, "SERV_DESC_INCOND_T1C19");
    v.deducoes = valorNFSe(q, "SERV_DEDUCOES_BC_T1C20");
    v.valorISS = valorNFSe(q, "ISS_VALOR_T1C12");
    v.issRetido = campoNFSe(q, "ISS_RETIDO_T1C13") == QLatin1String("S");
    v.retencoes[RetPIS] = valorNFSe(q, "RET_PIS_T1C21");
    v.retencoes[RetCOFINS] = valorNFSe(q, "RET_COFINS_T1C22");
    v.retencoes[RetINSS] = valorNFSe(q, "RET_INSS_T1C23");
    v.retencoes[RetIRRF] = valorNFSe(q, "RET_IRRF_T1C24");
    v.retencoes[RetCSLL] = valorNFSe(q, "RET_CSLL_T1C25");
    v.retencoes[RetOutras] = valorNFSe(q, "RET_OUTRAS_T1C27");
    v.issRetidoValor = valorNFSe(q, "RET_ISSQN_T1C26");
    v.totalServicos = v.valorServicos;
    v.totalDescontos = valorNFSe(q, "DESCONTO_TOTAL_VR").arredondado(2, Arredondamento::MeioParaCima);
    v.totalRetencoes = valorNFSe(q, "RET_VL_TOT_TRIB_T1C28");
    v.valorLiquido = valorNFSe(q, "SERV_VALOR_LIQ_T1C29");
    d.log = campoNFSe(q, "RET_LOG_T1C50");
    const QString status = campoNFSe(q, "STATUS_T1C44");

    // The default client stored without a name gets the full default taker again instead of blank
    // fields.
    if (t.codigo == QLatin1String("1") && t.nome.isEmpty())
        Carrega_Tomador(1);
    if (!d.codigoTecnico.isEmpty())
        d.nomeTecnico = MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), d.codigoTecnico, QStringLiteral("NOME"))
                            .trimmed();
    Formata_Tomador(t);

    // One settled receivable of this sale is enough to lock the payment plan in Plano_Pode_Mudar.
    m_contasQuitadas = !Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 NUMERO_DUPLIC FROM DUP_REC "
                                                          "WHERE CHAVE_TABELA_VENDA = ? AND SITUACAO = 'Q'"),
        { chave })
                            .toString()
                            .trimmed()
                            .isEmpty();

    QList<LinhaPlanoTelaNFSe> linhas;
    QSqlQuery p
        = Executa_Select(QStringLiteral("SELECT P.CODIGO_PLANO, PG.NOME, P.VENCIMENTO, P.VALOR FROM VEN_PLANO P "
                                        "LEFT JOIN PLANOS_PG PG ON PG.CODIGO_PLANO = P.CODIGO_PLANO "
                                        "WHERE P.CHAVE_TABELA = ? ORDER BY P.ORDEM"),
            { chave });
    while (p.next()) {
        // The time of the due date is dropped: lines read back are due at midnight of their day.
        linhas.append(LinhaPlanoTelaNFSe { p.value(0).toInt(), textoDoCampo(p, 1).trimmed(),
            QDateTime(p.value(2).toDate(), QTime(0, 0)), decimalDoCampo(p, 3) });
    }
    // Loaded lines count as unchanged, so Registro reports a change only after a later edit or
    // adjustment.
    m_plano.carregar(linhas);

    // Must come before the totals: Calcula_Totais asks the situation whether default withholdings
    // apply and whether the plan may follow the net value.
    m_situacao = SituacaoTelaNFSe::doStatusGravado(status);
    Calcula_Totais();
}

void TelaNFSeModelo::Recarrega_Configuracao()
{
    m_config = Le_Configuracao_Tela_NFSe();
    m_doc.regime = m_config.regime.toInt();
    m_doc.crt = m_config.crt - 1;
    // A document without a key follows the configured series; a stored one keeps the series it was
    // numbered in.
    m_doc.serie = m_doc.chave.isEmpty() ? m_config.serie : m_doc.serie;
    m_doc.timeOut = m_config.timeOut;
    // The default rate fills an empty rate only: a rate typed, unlocked or from the service register stays.
    if (!m_doc.valores.issRetido && m_doc.valores.aliquotaISS.isZero()) {
        if (m_config.aliquotaInvalida)
            ExibeMsg(kMsgAliquotaPadraoInvalida, kTituloAtencao, MsgErro);
        m_doc.valores.aliquotaISS = m_config.aliquotaEfetiva();
    }
}

// Recalculates the document after a change of value, rate, taker or withholding. The settings are
// reread first, since they carry the percentages and may fill an empty rate, and the plan is
// adjusted last, from the new net value.
void TelaNFSeModelo::Calcula_Totais()
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    Recarrega_Configuracao();
    RegraTotaisNFSe regra;
    regra.zerarValorISS = m_config.zerarValorISS;
    // Default percentages apply to a pending document that is not being altered. One opened for
    // alteration keeps the withholdings it was stored with.
    regra.calcularRetencoesPadrao = m_situacao.pendente() && !m_situacao.alterando();
    regra.percentuais = m_config.percentuais;
    regra.retencaoDesbloqueada = m_retencaoDesbloqueada;
    // The message is only a warning: the calculation stands and the method goes on. A net value of
    // 0 or below then empties the plan of a pending document.
    if (Calcula_Totais_Valores(m_doc.valores, regra)) {
        ExibeMsg(QStringLiteral("Valor líquido da NFS-e não pode ser menor ou igual a zero.|Verifique os valores, "
                                "descontos e retenções informados."),
            kTituloAtencao, MsgAviso);
    }
    // Authorised and cancelled documents keep their plan exactly as stored.
    if (m_situacao.pendente())
        m_plano.ajustarPadrao(m_doc.valores.valorLiquido, nomePlano(1), plataforma::hoje());
}

bool TelaNFSeModelo::Pode_Desbloquear_Campo() const
{
    // A document without a status passes as well, because pendente() includes it.
    if (m_situacao.pendente())
        return true;
    ExibeMsg(QStringLiteral("Não é possível alterar uma nota Autorizada ou Cancelada."), QStringLiteral("Serviço"),
        MsgInformacao);
    return false;
}

bool TelaNFSeModelo::Desbloqueia_Retencao(RetencaoNFSe retencao)
{
    if (!Pode_Desbloquear_Campo())
        return false;
    // A single percentage above zero is enough to require the user's confirmation.
    const bool existePercentual = std::any_of(
        m_config.percentuais.begin(), m_config.percentuais.end(), [](const Decimal& p) { return p > Decimal(); });
    if (existePercentual) {
        if (ExibeMsg(QStringLiteral("Existe percentual padrão configurado para as retenções.|A partir do momento que "
                                    "o campo é habilitado,|será considerado para esta NFS-e apenas o valor em R$ "
                                    "digitado manualmente,|e não mais o padrão configurado.||Confirma?"),
                kTituloAtencao, MsgPergunta)
            != RespSim)
            return false;
        // With defaults configured, unlocking one withholding unlocks them all, as the message
        // announced: the note then uses typed values only. Without defaults just the chosen one is
        // unlocked.
        m_retencaoDesbloqueada.fill(true);
    }
    m_retencaoDesbloqueada[retencao] = true;
    return true;
}

void TelaNFSeModelo::Seleciona_CNAE(const QString& itemCombo)
{
    // The first nine characters hold the formatted CNAE: "6201-5/01" gives "6201501".
    m_doc.cnae = Somente_Digitos(itemCombo.left(9));
    const bool temItens = carregaItensLCDoCNAE();
    if (temItens && m_itensLC.size() == 2)
        return; // the CNAE's only item is chosen already, with its municipal code
    // An index above 0 skips the blank first item. When the configured item is not in the list,
    // the service item is cleared and the user is asked to select one.
    const int ramo = Indice_Item_Codigo(m_itensLC, m_config.ramoServico);
    m_doc.itemLC = ramo > 0 ? m_itensLC.at(ramo).left(5).trimmed() : QString();
    if (m_doc.itemLC.isEmpty() || !temItens)
        ExibeMsg(QStringLiteral("Selecione o Código do Serviço ao lado."), kTituloAtencao, MsgInformacao);
}

void TelaNFSeModelo::Seleciona_LC(const QString& itemCombo)
{
    m_doc.itemLC = itemCombo.left(5).trimmed();
    QString codigo;
    // `codigo` stays blank when the pair of CNAE and item has no municipal code of its own; the
    // configured code then takes its place.
    Codigo_Tributacao_Municipal(m_doc.cnae, m_doc.itemLC, codigo);
    m_doc.atividadeMunicipal = codigo.trimmed().isEmpty() ? m_config.codigoTributacaoMunicipal : codigo.trimmed();
}

void TelaNFSeModelo::Seleciona_NBS(const QString& itemCombo)
{
    // Twelve characters are the length of a formatted NBS: "1.2345.67.89" becomes "123456789".
    m_doc.nbs = itemCombo.left(12).trimmed().remove(QLatin1Char('.'));
}

bool TelaNFSeModelo::Sai_Codigo_LC(const QString& texto)
{
    // The item is stored in its normalised form; an invalid entry leaves the earlier item in the
    // document.
    const std::optional<QString> codigo = Normaliza_Codigo_LC(texto.trimmed());
    if (!codigo) {
        ExibeMsg(QStringLiteral("Informe um Cód. Serviço válido."), QStringLiteral("Código de Serviço Inválido."),
            MsgInformacao);
        return false;
    }
    m_doc.itemLC = *codigo;
    return true;
}

bool TelaNFSeModelo::Sai_Desconto_Ou_Deducao()
{
    // Tested before the totals, so discounts and deductions above the service value never reach
    // the calculation from here.
    if (Descontos_Excedem_Valor(m_doc.valores)) {
        ExibeMsg(QStringLiteral("Valor do Desconto + Valor das Deduções não pode ser maior que Valor dos Serviços."),
            kTituloAtencao, MsgInformacao);
        return false;
    }
    Calcula_Totais();
    return true;
}

bool TelaNFSeModelo::Sai_Data_Competencia(const QString& texto)
{
    // On failure the earlier competence date stays in the document, and false lets the caller know
    // that the entry was refused.
    if (textoDeData(texto, m_doc.dataCompetencia))
        return true;
    ExibeMsg(QStringLiteral("Data de Competência/Emissão inválida.|Por favor, informe novamente."),
        QStringLiteral("Atenção"), MsgErro);
    return false;
}

bool TelaNFSeModelo::Sai_Data_Rps(const QString& texto)
{
    if (textoDeData(texto, m_doc.dataRps))
        return true;
    ExibeMsg(QStringLiteral("Data de Emissão do RPS inválida.|Por favor, informe novamente."),
        QStringLiteral("Atenção"), MsgErro);
    return false;
}

// Marks or clears the ISS withheld by the taker. Marking needs a company as taker, with
// municipality and CEP; the first of these missing is reported and the mark is refused. Either way
// the totals are recalculated, because withheld ISS is one of the values they are made from.
void TelaNFSeModelo::Marca_ISS_Retido(bool marcado)
{
    if (marcado) {
        const TomadorTelaNFSe& t = m_doc.tomador;
        const QString titulo = QStringLiteral("ISS Retido na Fonte");
        QString falta;
        if (!E_Pessoa_Juridica(t.cpfCnpj))
            falta = QStringLiteral("Por favor,|é necessário informar um Tomador Pessoa Jurídica|Para que o ISS seja "
                                   "Retido na Fonte.");
        else if (t.codigoCidade.trimmed().isEmpty())
            falta = QStringLiteral("Por favor,|é necessário informar o Município do Tomador|Para que o ISS seja Retido "
                                   "na Fonte.");
        else if (Somente_Digitos(t.cep).isEmpty())
            falta = QStringLiteral("Por favor,|é necessário informar o CEP do Tomador|Para que o ISS seja Retido na "
                                   "Fonte.");
        if (!falta.isEmpty()) {
            ExibeMsg(falta, titulo, MsgInformacao);
            m_doc.valores.issRetido = false;
        } else {
            // A missing responsible party brings a reminder only; the mark stays.
            m_doc.valores.issRetido = true;
            if (m_doc.responsavel == 0)
                ExibeMsg(QStringLiteral("Por favor,|Selecione o Responsável pela Retenção do ISS.|Geralmente o "
                                        "Responsável é o Tomador (do Serviço)."),
                    titulo, MsgInformacao);
        }
    } else {
        // Clearing the mark also clears the responsible party, so the two never disagree after it.
        m_doc.valores.issRetido = false;
        m_doc.responsavel = 0;
    }
    Calcula_Totais();
}

void TelaNFSeModelo::Escolhe_Responsavel(int indice)
{
    // The choice is stored before the mark is set, so that Marca_ISS_Retido finds a responsible
    // party and does not ask for one. Index 0 clears the withholding.
    m_doc.responsavel = std::clamp(indice, 0, 2);
    Marca_ISS_Retido(m_doc.responsavel != 0);
    if (m_doc.responsavel != 0 && !m_doc.valores.issRetido)
        m_doc.responsavel = 0; // the taker cannot withhold: nobody does
}

void TelaNFSeModelo::aplicaRetencaoAutomatica()
{
    // A withholding already marked keeps its responsible party and gives no second message.
    if (m_doc.valores.issRetido)
        return;
    m_doc.valores.issRetido = true;
    // Index 1 is the taker, stored as "T". The totals are left to the callers.
    m_doc.responsavel = 1;
    ExibeMsg(
        QStringLiteral("Tomador marcado automaticamente como \"ISS Retido na Fonte\"."), kTituloAtencao, MsgInformacao);
}

// Works in three ways. Code 1 puts in the default taker; 0 or below keeps the present one and only
// checks its history of withheld ISS; any other code loads the client and passes its document
// through the rule for typed ones.
void TelaNFSeModelo::Carrega_Tomador(int codigo)
{
    TomadorTelaNFSe& t = m_doc.tomador;
    if (codigo == 1) {
        t = Tomador_Nao_Informado(MunicipioEmpresa { m_doc.codigoMunicipio, m_doc.nomeMunicipio, m_doc.uf,
            Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-Cep")).trimmed() });
    } else if (codigo <= 0) {
        // An empty or all-zero document identifies nobody, so no history is looked up for it.
        if (!t.cpfCnpj.isEmpty() && !CPF_CNPJ_Zerado(t.cpfCnpj) && Historico_ISS_Retido(t.cpfCnpj))
            aplicaRetencaoAutomatica();
        return;
    } else {
        // When the client is not found the taker on screen stays, and is still formatted and
        // checked below.
        if (const std::optional<ClienteTomador> cliente = Le_Cliente_Tomador(codigo)) {
            t = cliente->tomador;
            if (cliente->issRetido)
                aplicaRetencaoAutomatica();
        }
        Formata_Tomador(t);
        // The client's CPF/CNPJ goes through the rule of the typed one: a person does not withhold.
        Sai_CPF_CNPJ_Tomador(t.cpfCnpj);
        return;
    }
    Formata_Tomador(t);
}

// Applies a typed or loaded CPF/CNPJ: masks and validates it, finds the client it belongs to and
// decides on the withholding. `texto` may be the taker's own field, as in the call from
// Carrega_Tomador, so it must not be read again once that field has been assigned.
bool TelaNFSeModelo::Sai_CPF_CNPJ_Tomador(const QString& texto)
{
    const Config_Fixada configFixada; // the settings as this action found them, read once
    TomadorTelaNFSe& t = m_doc.tomador;
    if (texto.trimmed().isEmpty()) {
        // An empty entry is not an error: it becomes the "not informed" document, which skips both
        // validation and client search.
        t.cpfCnpj = kCpfCnpjNaoInformado;
    } else {
        t.cpfCnpj = Mascara_CNPJ_CPF(Somente_Digitos(texto));
        if (t.cpfCnpj != kCpfCnpjNaoInformado && !Valida_CPF_CNPJ_Cliente(t.cpfCnpj))
            return false;
    }
    if (t.cpfCnpj != kCpfCnpjNaoInformado) {
        const std::optional<ClientePorDocumento> cliente = Cliente_Por_CPF_CNPJ(t.cpfCnpj);
        if (!cliente) {
            // A document without a registered client can still be known from earlier notes; if its
            // ISS was withheld there, it is withheld here too.
            if (!CPF_CNPJ_Zerado(t.cpfCnpj) && Historico_ISS_Retido(t.cpfCnpj)) {
                aplicaRetencaoAutomatica();
                Calcula_Totais();
            }
            return true;
        }
        // The client is reloaded only when its name differs from the one on screen. This also ends
        // the mutual calls with Carrega_Tomador: once the client is loaded the names agree.
        if (cliente->nome != t.nome.trimmed())
            Carrega_Tomador(cliente->codigo);
    }
    if (E_Pessoa_Juridica(t.cpfCnpj)) {
        Calcula_Totais();
        return true;
    }
    // Removing the mark recalculates the totals itself, so the other branch does it only when
    // there is no mark to remove.
    if (m_doc.valores.issRetido)
        Marca_ISS_Retido(false);
    else
        Calcula_Totais();
    return true;
}

bool TelaNFSeModelo::Sai_UF_Tomador(const QString& texto)
{
    // The name of the state serves as the test: a UF without one is refused and the earlier UF
    // stays. Lower case is accepted and stored in capitals.
    if (Nome_Estado_UF(texto.trimmed().toUpper()).isEmpty()) {
        ExibeMsg(QStringLiteral("A UF informada é inválida."), QStringLiteral("Atenção"), MsgErro);
        return false;
    }
    m_doc.tomador.uf = texto.trimmed().toUpper();
    return true;
}

void TelaNFSeModelo::Sai_Codigo_Cidade_Tomador(const QString& texto)
{
    m_doc.tomador.codigoCidade = texto.trimmed();
    if (m_doc.tomador.codigoCidade.isEmpty())
        return;
    // An unknown code is kept, with the city and UF left as they were.
    if (const std::optional<MunicipioTomador> m = Municipio_Do_Codigo(m_doc.tomador.codigoCidade)) {
        m_doc.tomador.cidade = m->nome;
        m_doc.tomador.uf = m->uf;
    }
}

void TelaNFSeModelo::Sai_Codigo_Tecnico(const QString& codigo)
{
    m_doc.codigoTecnico = codigo.trimmed();
    if (m_doc.codigoTecnico.isEmpty()) {
        m_doc.nomeTecnico.clear();
        return;
    }
    // A code without a professional clears both code and name, so no name remains beside a wrong
    // code.
    const std::optional<QString> nome = Nome_Profissional(m_doc.codigoTecnico);
    if (!nome) {
        m_doc.codigoTecnico.clear();
        m_doc.nomeTecnico.clear();
        return;
    }
    // The code passes through a number, so "007" is stored as "7".
    Escolhe_Tecnico(m_doc.codigoTecnico.toInt(), *nome);
}

void TelaNFSeModelo::Escolhe_Tecnico(int codigo, const QString& nome)
{
    m_doc.codigoTecnico = QString::number(codigo);
    m_doc.nomeTecnico = nome;
    // The check needs the code in place, and a refusal empties both fields again. This covers
    // typed and searched professionals alike.
    if (!Verifica_Profissional_Parceiro(m_doc.codigoTecnico, m_config.salaoBeleza)) {
        m_doc.codigoTecnico.clear();
        m_doc.nomeTecnico.clear();
    }
}

// Appends a registered service to the description. The first one also sets the document's codes;
// later ones are compared with them and a difference brings a message, but the service is added
// anyway.
void TelaNFSeModelo::Adiciona_Servico(const ServicoRegistrado& s)
{
    const QString cnaeServico = Somente_Digitos(s.cnae);
    // Service 7 gives "COD 007 - CNAE ... - ..."; a service without a CNAE shows the document's.
    const QString linha = QStringLiteral("COD %1 - CNAE %2 - %3")
                              .arg(s.codigo, 3, 10, QLatin1Char('0'))
                              .arg(cnaeServico.isEmpty() ? m_doc.cnae : s.cnae.trimmed(), s.descricao.trimmed());
    m_doc.descricao = m_doc.descricao.isEmpty() ? linha : m_doc.descricao + QLatin1Char('\n') + linha;
    ++m_servicosAdicionados;
    // The count is reset by limpaCampos, so the first service added to a loaded document also
    // replaces its codes. Each code is replaced only when the service has one.
    if (m_servicosAdicionados == 1) {
        m_doc.codigoServico = QString::number(s.codigo);
        if (!cnaeServico.isEmpty())
            m_doc.cnae = cnaeServico;
        if (!s.itemLC.trimmed().isEmpty())
            m_doc.itemLC = s.itemLC.trimmed();
        if (!Somente_Digitos(s.nbs).isEmpty())
            m_doc.nbs = Somente_Digitos(s.nbs);
        if (!Somente_Digitos(s.codigoTributacaoMunicipal).isEmpty())
            m_doc.atividadeMunicipal = Somente_Digitos(s.codigoTributacaoMunicipal);
    } else {
        const QString agrupar
            = QStringLiteral("|A Prefeitura permite agrupar apenas itens com mesmo CNAE e Cod Serviço (LC 116).");
        if (!cnaeServico.isEmpty() && cnaeServico != m_doc.cnae)
            ExibeMsg(QStringLiteral("Você escolheu um Serviço com CNAE diferente do primeiro item!") + agrupar,
                kTituloAtencao, MsgInformacao);
        if (!s.itemLC.trimmed().isEmpty() && s.itemLC.trimmed() != m_doc.itemLC)
            ExibeMsg(QStringLiteral("Você escolheu um Serviço com Cod. Serviço (LC 116) diferente do primeiro item!")
                    + agrupar,
                kTituloAtencao, MsgInformacao);
    }
    // The service's own rate is used unless the configured code is 1, and a rate of zero never
    // overwrites the present one.
    if (m_config.crt != 1 && s.aliquotaISS > Decimal())
        m_doc.valores.aliquotaISS = s.aliquotaISS;
    Calcula_Totais();
}

void TelaNFSeModelo::Busca_Servico()
{
    if (!m_situacao.pendente()) {
        ExibeMsg(QStringLiteral("Não é possível alterar o serviço de uma nota Autorizada ou Cancelada."),
            QStringLiteral("Serviço"), MsgInformacao);
        return;
    }
    // A screen without a document passes the status test above, since no status counts as pending;
    // it is stopped here without a message.
    if (!m_situacao.incluindoOuAlterando())
        return;
    if (const std::optional<ServicoRegistrado> s = Consulta_Servico_NFSe())
        Adiciona_Servico(*s);
}

void TelaNFSeModelo::Seleciona_Profissional()
{
    if (!m_situacao.pendente()) {
        ExibeMsg(QStringLiteral("NFS-e %1.|Não é possível alterar Profissional.").arg(m_situacao.textoStatus()),
            QStringLiteral("Selecionar Profissional"), MsgInformacao);
        return;
    }
    if (const std::optional<EscolhaCodigoNome> p = Consulta_Profissional_NFSe())
        Escolhe_Tecnico(p->codigo, p->nome);
}

void TelaNFSeModelo::Consulta_Cliente_Tomador()
{
    if (const std::optional<EscolhaCodigoNome> c = Consulta_Cliente_NFSe())
        Carrega_Tomador(c->codigo);
    // A taker left without a client code falls back to client 1, also after a cancelled search.
    if (m_doc.tomador.codigo.trimmed().isEmpty())
        m_doc.tomador.codigo = QStringLiteral("1");
}

void TelaNFSeModelo::Consulta_Municipio_Tomador()
{
    const std::optional<MunicipioEscolhidoNFSe> m = Consulta_Municipio_NFSe();
    if (!m)
        return;
    // Compared before the fields change, so the user is told while the old name is still on
    // screen.
    if (m_doc.tomador.cidade.trimmed() != m->nome)
        ExibeMsg(QStringLiteral("Observe que o nome da cidade será alterado agora,|conforme o código de município "
                                "escolhido."),
            QStringLiteral("NOME CIDADE / CÓD MUNICÍPIO"), MsgInformacao);
    m_doc.tomador.cidade = m->nome;
    m_doc.tomador.codigoCidade = m->codigo;
    // The search answers with the state's name, while the document holds its abbreviation.
    m_doc.tomador.uf = Sigla_UF_Do_Estado(m->nomeUf);
}

void TelaNFSeModelo::Pesquisa_Plano()
{
    // Asked before the search opens, so the user does not choose a plan that would then be
    // refused.
    if (!Plano_Pode_Mudar())
        return;
    if (const std::optional<EscolhaCodigoNome> p = Consulta_Plano_NFSe())
        Acrescenta_Plano(p->codigo);
}

void TelaNFSeModelo::Altera_Forma_Pagamento(int linha)
{
    if (!Plano_Pode_Mudar())
        return;
    if (const std::optional<EscolhaCodigoNome> p = Consulta_Plano_NFSe())
        Altera_Plano(linha, p->codigo);
}

QString TelaNFSeModelo::nomePlano(int codigo) const
{
    return MostraCampo_Txt(
        QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo), QStringLiteral("NOME"))
        .trimmed();
}

bool TelaNFSeModelo::Plano_Pode_Mudar() const
{
    // Shows its message on each refusal, which is why callers test the line number first and this
    // lock last.
    if (!m_contasQuitadas)
        return true;
    ExibeMsg(
        QStringLiteral("Não é possível alterar formas de pagamento.|Já existe Contas a Receber QUITADO vinculado à "
                       "esta NF."),
        QStringLiteral("Contas a Receber Quitado."), MsgInformacao);
    return false;
}

void TelaNFSeModelo::Acrescenta_Plano(int codigoPlano)
{
    if (!Plano_Pode_Mudar())
        return;
    // The new line carries the whole net value, not what is left over from the other lines, and is
    // due today.
    m_plano.acrescentar(LinhaPlanoTelaNFSe {
        codigoPlano, nomePlano(codigoPlano), QDateTime(plataforma::hoje(), QTime(0, 0)), m_doc.valores.valorLiquido });
}

void TelaNFSeModelo::Altera_Plano(int linha, int codigoPlano)
{
    if (!Plano_Pode_Mudar())
        return;
    // The line is rebuilt, not merged: its former due date and value give way to today and the net
    // value.
    m_plano.alterar(linha,
        LinhaPlanoTelaNFSe { codigoPlano, nomePlano(codigoPlano), QDateTime(plataforma::hoje(), QTime(0, 0)),
            m_doc.valores.valorLiquido });
}

void TelaNFSeModelo::Exclui_Plano(int linha)
{
    if (Plano_Pode_Mudar())
        m_plano.excluir(linha);
}

void TelaNFSeModelo::Informa_Codigo_Plano(int linha, int codigoPlano)
{
    if (linha < 0 || linha >= m_plano.linhas().size() || !Plano_Pode_Mudar())
        return;
    const QString nome = codigoPlano > 0 ? nomePlano(codigoPlano) : QString();
    // A code of 0 or below, or one without a name, empties the line's plan and value but keeps the
    // line and its due date.
    if (nome.isEmpty()) {
        LinhaPlanoTelaNFSe vazia = m_plano.linhas().at(linha);
        vazia.codigoPlano = 0;
        vazia.nomePlano.clear();
        vazia.valor = Decimal();
        m_plano.alterar(linha, vazia);
        return;
    }
    m_plano.alterar(linha,
        LinhaPlanoTelaNFSe { codigoPlano, nome, QDateTime(plataforma::hoje(), QTime(0, 0)),
            m_doc.valores.valorLiquido.arredondado(2, Arredondamento::MeioParaCima) });
}

void TelaNFSeModelo::Informa_Vencimento_Plano(int linha, const QDate& vencimento)
{
    if (linha < 0 || linha >= m_plano.linhas().size() || !vencimento.isValid() || !Plano_Pode_Mudar())
        return;
    // Works on a copy and hands it back through alterar, so the plan is marked as changed.
    LinhaPlanoTelaNFSe l = m_plano.linhas().at(linha);
    l.vencimento = QDateTime(vencimento, QTime(0, 0));
    m_plano.alterar(linha, l);
}

void TelaNFSeModelo::Informa_Valor_Plano(int linha, const Decimal& valor)
{
    if (linha < 0 || linha >= m_plano.linhas().size() || !Plano_Pode_Mudar())
        return;
    LinhaPlanoTelaNFSe l = m_plano.linhas().at(linha);
    // Typed values are rounded half up to two places: 10.005 becomes 10.01.
    l.valor = valor.arredondado(2, Arredondamento::MeioParaCima);
    m_plano.alterar(linha, l);
}

// Replaces the plan with generated instalments: the dialog's answer is parsed, confirmed by the
// user and its plan codes checked before any line changes. Leaving at any of these steps keeps the
// present plan.
void TelaNFSeModelo::Gera_Parcelas()
{
    if (!Plano_Pode_Mudar())
        return;
    const Decimal liquido = m_doc.valores.valorLiquido;
    PreenchimentoParcelas pre;
    pre.total = Texto_Valor_NFSe(liquido);
    pre.valorEntrada = QStringLiteral("0,00");
    const std::optional<EspecificacaoParcelas> e = Le_Especificacao_Parcelas(Dialogo_Gerar_Parcelas(false, pre));
    if (!e)
        return;
    // The plural "s" starts at two: "1 parcela", "2 parcelas".
    QString pergunta = QStringLiteral("Deseja gerar %1 parcela%2").arg(e->quantidade).arg(e->quantidade < 2 ? "" : "s");
    if (e->entrada > Decimal())
        pergunta += QStringLiteral(", com %1 reais de entrada")
                        .arg(formatarComMascara(e->entrada, QStringLiteral("#,##0.00")));
    if (ExibeMsg(pergunta + QLatin1Char('?'), QStringLiteral("GERAR PARCELAS"), MsgPergunta) != RespSim)
        return;
    if (!Valida_Codigo_Plano(e->plano, true))
        return;
    // The plan of the down payment matters only when there is one.
    if (e->entrada > Decimal() && !Valida_Codigo_Plano(e->planoEntrada, true))
        return;
    // An unreadable RPS date is replaced by today, as the due dates need a date to count from.
    const QDate dataRps = lerData(m_doc.dataRps).value_or(plataforma::hoje());
    const ParcelasGeradas g = Gera_Parcelas_NFSe(*e, liquido, dataRps, plataforma::agora(), Casas_Decimais_Moeda(),
        [this](int codigo) { return nomePlano(codigo); });
    m_plano.substituir(g.linhas);
}

bool TelaNFSeModelo::Pode_Fechar() const
{
    if (!m_situacao.incluindoOuAlterando())
        return true;
    const TomadorTelaNFSe& t = m_doc.tomador;
    // A new document counts as untouched while it has the default taker, no description and no
    // service value.
    const bool vazio = t.codigo == QLatin1String("1") && t.nome == kNomeTomadorNaoInformado
        && t.cpfCnpj == kCpfCnpjNaoInformado && m_doc.descricao.trimmed().isEmpty()
        && m_doc.valores.valorServicos <= Decimal();
    // A document opened for alteration asks the question even when its fields look empty.
    if (vazio && !m_situacao.alterando())
        return true;
    return ExibeMsg(
               QStringLiteral("Prezado usuário,|existem dados não gravados!||Deseja realmente fechar a tela de NFS-e?"),
               kTituloAtencao, MsgPergunta)
        == RespSim;
}

void TelaNFSeModelo::Recupera_OS()
{
    TIDDocVenda escolhida;
    Seleciona_Documento_OS(escolhida);
    // A choice without a key converts to 0 and loads nothing.
    if (const int chave = escolhida.CHAVE_TABELA.trimmed().toInt(); chave > 0)
        Carrega_OS(chave);
}

bool TelaNFSeModelo::Carrega_OS(int chave)
{
    // Needs a document being included and still without a key, so an order never overwrites a
    // stored note.
    if (!m_situacao.incluindo() || !m_doc.chave.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("A O.S. só pode ser recuperada em uma NFS-e nova: clique em \"Nova NFS-e\"."),
            kTituloAtencao, MsgInformacao);
        return false;
    }
    // Le_OS_Para_NFSe has shown its reason already when it answers nothing, and the document has
    // not been touched yet.
    const std::optional<OrdemParaNFSe> ordem = Le_OS_Para_NFSe(chave, m_filialNFSe);
    if (!ordem)
        return false;
    Carrega_Tomador(ordem->cliente);
    m_doc.descricao = ordem->descricao;
    m_doc.valores.valorServicos = ordem->valor;
    // Registro passes this key on as `chaveOrigem`, which ties the new note to its order.
    m_chaveDocumentoOrigem = ordem->chave;
    Calcula_Totais();
    return true;
}

// Copies the screen into the record to be stored, without checking or calculating: the values are
// those left by the last Calcula_Totais. The document itself is not changed.
RegistroNFSe TelaNFSeModelo::Registro() const
{
    const DocumentoTelaNFSe& d = m_doc;
    const ValoresServicoNFSe& v = d.valores;
    RegistroNFSe r;
    r.filial = m_filialNFSe;
    r.serie = d.serie;
    // A date that cannot be read goes into the record as a null date.
    r.dataRps = lerData(d.dataRps).value_or(QDate());
    r.dataCompetencia = lerData(d.dataCompetencia).value_or(QDate());
    r.alterando = m_situacao.alterando();
    r.planosAlterados = m_plano.alterado();
    r.chaveOrigem = m_chaveDocumentoOrigem;
    r.prestadorCpfCnpj = d.cnpj;
    r.prestadorInscricaoMunicipal = d.inscricaoMunicipal;
    r.prestadorCodigoMunicipio = d.codigoMunicipio;
    const TomadorTelaNFSe& t = d.tomador;
    r.codigoCliente = t.codigo.toInt();
    r.tomadorCpfCnpj = t.cpfCnpj;
    r.tomadorInscricaoMunicipal = t.inscricaoMunicipal;
    r.tomadorRazaoSocial = t.nome;
    r.tomadorEndereco = t.endereco;
    r.tomadorNumero = t.numero;
    r.tomadorComplemento = t.complemento;
    r.tomadorBairro = t.bairro;
    r.tomadorCodigoMunicipio = t.codigoCidade;
    r.tomadorCep = t.cep;
    r.tomadorUf = t.uf;
    r.tomadorTelefone = t.fone;
    r.tomadorEmail = t.email;
    r.codigoServico = d.codigoServico;
    r.descricao = d.descricao;
    r.cnae = d.cnae;
    r.itemListaServico = d.itemLC;
    r.codigoTributacaoMunicipio = d.atividadeMunicipal;
    r.codigoNbs = d.nbs;
    r.tecnico = d.codigoTecnico;
    r.informacoesComplementares = d.informacoesComplementares;
    r.valorServicos = v.valorServicos;
    r.aliquotaIss = v.aliquotaISS;
    r.valorIss = v.valorISS;
    r.descontoCondicionado = v.descontoCondicionado;
    r.descontoIncondicionado = v.descontoIncondicionado;
    r.deducoes = v.deducoes;
    r.baseCalculo = v.baseCalculo;
    r.retencaoPis = v.retencoes[RetPIS];
    r.retencaoCofins = v.retencoes[RetCOFINS];
    r.retencaoInss = v.retencoes[RetINSS];
    r.retencaoIrrf = v.retencoes[RetIRRF];
    r.retencaoCsll = v.retencoes[RetCSLL];
    r.retencaoIssqn = v.issRetidoValor;
    r.outrasRetencoes = v.retencoes[RetOutras];
    r.totalRetencoes = v.totalRetencoes;
    r.valorLiquido = v.valorLiquido;
    r.issRetido = v.issRetido;
    static const char* const letras[] = { "S", "T", "I" };
    // Index 0 gives "S", 1 gives "T" and 2 gives "I", the reverse of the reading in Carrega_NFSe.
    // The clamp keeps an index outside the range from reading past the array.
    r.responsavelRetencao = QString::fromLatin1(letras[std::clamp(d.responsavel, 0, 2)]);
    // Only the day of each due date is recorded; the time a down payment carries is dropped.
    for (const LinhaPlanoTelaNFSe& l : m_plano.linhas())
        r.planos.push_back(LinhaPlanoNFSe { QString::number(l.codigoPlano), l.vencimento.date(), l.valor });
    r.numeroRps = d.rps;
    r.regimeEspecialTributacao = d.regime;
    // 0 corresponds to the configured code 1, as the document holds the setting less one.
    r.optanteSimplesNacional = d.crt == 0;
    return r;
}

} // namespace pellurix::nfse
