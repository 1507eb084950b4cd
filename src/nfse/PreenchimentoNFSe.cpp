/*
 * Turns one stored service document into the RPS that the NFS-e component will send. AlimentarNFSe
 * reads the document's row once, lets numeroRps settle and commit the RPS number, and only then
 * clears the component's notes and fills a new one in place. Amounts, taker and service texts come
 * from the stored row, while the provider's name and address come from the branch's configuration.
 * The screen record is optional: it supplies a typed number and the tax-regime choices, and
 * receives the number that was used.
 */
#include "dfe/core/tabelas/Estados.h"
#include "dfe/nfse/componente/DfxNFSeX.h"
#include "nfse/DocumentoPendenteNFSe.h"
#include "nfse/NFSe.h"
#include "nfse/ParceiroSalao.h"
#include "nfse/TextosNFSe.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::nfse {

using namespace dfe::nfse;

namespace {

const QString kTituloEnvio = QStringLiteral("Erro Envio NFS-e");
const QString kDDDBrasilia = QStringLiteral("61");
constexpr int kPaisBrasil = 1058;

// The stored record of the document, read by column name; a missing row reads empty and zero.
class RegistroGravadoNFSe {
public:
    // The LEFT JOIN starts at VEN_BASIC, so a sale without a VEN_NFS_T1 row still yields its
    // FILIAL, with the note's columns null.
    explicit RegistroGravadoNFSe(int chave)
        : m_consulta(Executa_Select(
            QStringLiteral("SELECT b.FILIAL, n.* FROM VEN_BASIC b LEFT JOIN VEN_NFS_T1 n ON n.CHAVE_TABELA_T1C1 = "
                           "b.CHAVE_TABELA WHERE b.CHAVE_TABELA = ?"),
            { chave }))
    {
        // This single step leaves the query on its row for the object's whole life; the readers
        // below depend on that position.
        m_existe = m_consulta.next();
    }
    QString texto(const char* coluna) const
    {
        return m_existe ? textoDoCampo(m_consulta, indice(coluna)).trimmed() : QString();
    }
    Decimal valor(const char* coluna) const
    {
        return m_existe ? decimalDoCampo(m_consulta, indice(coluna)) : Decimal();
    }
    QDateTime data(const char* coluna) const
    {
        // The time of day is dropped: a stored 14:30 comes out as midnight. A null date gives an
        // invalid QDateTime.
        return m_existe ? QDateTime(m_consulta.value(indice(coluna)).toDate(), QTime(0, 0)) : QDateTime();
    }

private:
    // A name the SELECT does not return gives -1, so the names passed in must match the table's
    // columns.
    int indice(const char* coluna) const { return m_consulta.record().indexOf(QString::fromLatin1(coluna)); }
    QSqlQuery m_consulta;
    bool m_existe = false;
};

// The trimming matters for the municipality code, which preencherTomador compares as text with the
// taker's.
QString configEmpresa(const char* chave, const QString& filial)
{
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), filial, false).trimmed();
}

QString nomeMunicipio(const QString& codigo)
{
    // The code passes through an integer, so "0123" is looked up as "123"; empty or non-numeric
    // text becomes 0 and gives an empty name without a lookup.
    const int numero = codigo.trimmed().toInt();
    if (numero <= 0)
        return {};
    return MostraCampo_Txt(QStringLiteral("CIDADE"), QStringLiteral("CODIGO_MUNICIPIO_NFE"), QString::number(numero),
        QStringLiteral("NOME_MUNICIPIO"));
}

// An RPS number another document of the same series, branch and environment holds cannot be sent again: an
// authorised or cancelled one, and a pending one that was sent with it (its outcome may be a note at the
// municipality until it is consulted).
bool numeroRpsUsado(int numero, const QString& serie, int filial, const QString& ambiente, int chave)
{
    // A match returns the constant 1 and no match an empty value, so a non-empty text means the
    // number is held elsewhere. The document's own row is excluded, which lets a resend keep its
    // number.
    return !Consulta_Valor_SQL(
        QStringLiteral("SELECT FIRST 1 1 FROM VEN_NFS_T1 WHERE NR_RPS_T1C3 = ? AND SERIE_T1C6 = ? "
                       "AND FILIAL_T1C45 = ? AND AMBIENTE_T1C56 = ? AND CHAVE_TABELA_T1C1 <> ?"),
        { numero, serie.toInt(), filial, ambiente, chave })
                .toString()
                .isEmpty();
}

// The number goes on the document before the RPS leaves, and the generator passes it in the same unit, with the
// document's row taken: a send whose answer is lost leaves a document that knows what to ask about, no other document
// is given it, and of two workstations sending one document at once the second finds the first's number and stops
// before it takes one.
int numeroRps(const QString& filial, const QString& serie, const QString& ambiente, int chave, RegistroNFSe* tela)
{
    // The unit may run again after a conflict, so its locals start afresh inside the lambda and
    // the screen record is only written once it has finished.
    const int numero = Repete_Se_Conflito([&] {
        UnidadeDeTrabalho unidade(QStringLiteral("NUMERO DO RPS"));
        int numero = 0;
        qint64 guardado = 0;
        {
            const TransacaoEmUso emUso(unidade);
            const QSqlQuery q = Trava_Documento_Pendente_NFSe(
                chave, QStringLiteral("NR_RPS_T1C3"), QStringLiteral("Nada foi enviado."));
            guardado = q.value(1).toLongLong();
            // Checked before a number is chosen: with rpsVisto 0 and 57 now on the row, the send
            // stops here and the generator is not touched.
            if (tela && tela->rpsVisto && *tela->rpsVisto != guardado)
                throw Erro(QStringLiteral("Este documento está sendo enviado em outra estação (RPS %1). Nada foi "
                                          "enviado desta estação: consulte-o em instantes.")
                               .arg(guardado));
            // The number this document was already sent with stays its own, unless the screen gives another.
            if (guardado > 0 && (!tela || tela->numeroRps.trimmed().isEmpty())) {
                numero = int(guardado);
            } else if (tela && !tela->numeroRps.trimmed().isEmpty()) {
                // A typed number wins over the stored one, but it must be a whole positive number:
                // "12a" and "0" are both refused.
                bool valido = false;
                numero = tela->numeroRps.trimmed().toInt(&valido);
                if (!valido || numero <= 0)
                    throw Erro(QStringLiteral("Número do RPS inválido: \"") + tela->numeroRps + QStringLiteral("\"."));
            } else {
                // Taken, not peeked: two workstations numbering at the same moment are handed different numbers.
                numero = NFSe::getNrRPS(filial, true);
            }
            // Applies to stored and typed numbers too: if another document holds a typed 50, the
            // generator's numbers are tried until one is free.
            while (numeroRpsUsado(numero, serie, filial.toInt(), ambiente, chave))
                numero = NFSe::getNrRPS(filial, true);
        }
        // A resend with its stored number skips both the update and the generator.
        if (numero != guardado) {
            Executa_SQL_Comando(QStringLiteral("UPDATE VEN_NFS_T1 SET NR_RPS_T1C3 = ? WHERE CHAVE_TABELA_T1C1 = ?"),
                unidade, { numero, chave });
            NFSe::getNrRPS(filial, false); // creates the generator when missing
            Avanca_Generator_Ate(NFSe::Nome_Generator_RPS(filial), numero);
        }
        unidade.commit();
        return numero;
    });
    // Recording the number as seen lets a second send from the same screen pass the rpsVisto
    // check, since the row now holds exactly this number.
    if (tela) {
        tela->numeroRps = QString::number(numero);
        tela->rpsVisto = numero;
    }
    return numero;
}

// Order matters here: the base must be final before the ISS is computed, and the withheld ISS must
// be set before the net value. textoParceiro is left untouched unless the technician is a salon
// partner.
void preencherValores(TNFSe& n, const RegistroGravadoNFSe& g, const QString& tecnico, QString& textoParceiro)
{
    TValores& v = n.Servico.Valores;
    // comparaNota checks the returned note's service value against this same column, so the two
    // must stay in step.
    v.ValorServicos = g.valor("SERV_VALOR_T1C9");
    v.ValorDeducoes = g.valor("SERV_DEDUCOES_BC_T1C20");
    v.ValorPis = g.valor("RET_PIS_T1C21");
    v.ValorCofins = g.valor("RET_COFINS_T1C22");
    v.ValorInss = g.valor("RET_INSS_T1C23");
    v.ValorIr = g.valor("RET_IRRF_T1C24");
    v.ValorCsll = g.valor("RET_CSLL_T1C25");
    v.OutrasRetencoes = g.valor("RET_OUTRAS_T1C27");
    v.DescontoIncondicionado = g.valor("SERV_DESC_INCOND_T1C19");
    v.DescontoCondicionado = g.valor("SERV_DESC_COND_T1C18");

    const bool retido = g.texto("ISS_RETIDO_T1C13") == QLatin1String("S");
    if (retido) {
        v.IssRetido = stRetencao;
        v.ValorIssRetido = g.valor("RET_ISSQN_T1C26");
        const QString responsavel = g.texto("ISS_RESPONSAVEL_T1C14");
        n.Servico.ResponsavelRetencao = responsavel == QLatin1String("T") ? rtTomador
            : responsavel == QLatin1String("I")                           ? rtIntermediario
            : responsavel == QLatin1String("P")                           ? rtPrestador
                                                                          : rtNenhum;
    } else {
        v.IssRetido = stNormal;
        // Any amount stored in RET_ISSQN_T1C26 is ignored when the ISS is not withheld, so it
        // cannot lower the net value below.
        v.ValorIssRetido = Decimal();
        n.Servico.ResponsavelRetencao = rtNenhum;
    }

    // Services of 1000 with deductions of 100 and an unconditional discount of 50 give a base of
    // 850. The conditional discount lowers only the net value.
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    // Copied before the rules below, so that a share taken off the ISS base does not shrink the
    // base quoted in the partner's text.
    Decimal baseParceiro = v.BaseCalculo;
    if (g.valor("SERV_TEC_T1C54") > Decimal() && parceiroSalaoNFSe(tecnico)) {
        const Decimal cota = NFSe::Valor_Cota_Parceiro(tecnico, v.BaseCalculo);
        // With services of 1000 and a share of 400, rule "0" finds 400 already in the deductions:
        // the ISS base stays 600 and the partner's base returns to 1000. Rule "1" starts from
        // 1000, lowers the ISS base to 600 and leaves the partner's at 1000. Another setting
        // changes neither.
        if (cota > Decimal()) {
            const QString regra
                = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFSE_DEDUZIR_COTA_PARCEIRO"), false)
                      .trimmed();
            // Rule "0" stored the share as the deduction: the partner's base is the one before it.
            if (regra == QLatin1String("0"))
                baseParceiro = baseParceiro + v.ValorDeducoes;
            else if (regra == QLatin1String("1"))
                v.BaseCalculo = v.BaseCalculo - cota;
        }
        textoParceiro = NFSe::Texto_Cota_Parceiro(tecnico, true, baseParceiro).trimmed();
    }

    v.Aliquota = g.valor("ISS_ALIQ_T1C11");
    const bool zerarIss
        = Retira_Espacos(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFSE_ZERAR_VALOR_ISS"), false))
        == QLatin1String("S");
    // Zeroing applies only to ISS that is not withheld. The rate is divided with ten decimals and
    // only the product is rounded: 2.5 percent of 333.33 is 8.33325, stored as 8.33.
    const Decimal iss = zerarIss && !retido
        ? Decimal()
        : v.Aliquota.dividido(Decimal(100), 10, Arredondamento::MeioParaCima) * v.BaseCalculo;
    v.ValorIss = Arredonda_Duas_Casas(iss);
    // Only withheld ISS is subtracted, not ValorIss, and deductions play no part: 1000 less 15 of
    // IR and 50 of withheld ISS leaves 935.
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr - v.ValorCsll
        - v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
}

// Only the CPF/CNPJ and municipal registration come from the stored document; the rest is read
// from the configuration at each fill, so a changed address shows up on a resend.
void preencherPrestador(TNFSe& n, const RegistroGravadoNFSe& g, const QString& filial, const QString& municipio)
{
    TDadosPrestador& p = n.Prestador;
    p.Identificacao.CpfCnpj = somenteDigitosNFSe(g.texto("PREST_CPF_CNPJ_T1C7"));
    p.Identificacao.InscricaoMunicipal = somenteDigitosNFSe(g.texto("PREST_IM_T1C8"));
    p.RazaoSocial = configEmpresa("Empresa-Nome", filial);
    p.NomeFantasia = configEmpresa("Empresa-Nome_fantasia", filial);
    const QString uf = configEmpresa("Empresa-Uf", filial);
    p.cUF = dfe::UFtoCUF(uf);
    p.Endereco.Endereco = configEmpresa("Empresa-Endereco", filial);
    p.Endereco.Numero = configEmpresa("Empresa-Numero", filial);
    p.Endereco.Bairro = configEmpresa("Empresa-Bairro", filial);
    p.Endereco.CodigoMunicipio = municipio;
    p.Endereco.UF = uf;
    p.Endereco.CEP = configEmpresa("Empresa-Cep", filial);
    p.Endereco.xMunicipio = nomeMunicipio(municipio);
    p.Endereco.CodigoPais = kPaisBrasil;
    p.Endereco.xPais = QStringLiteral("BRASIL");
    p.Contato.DDD = kDDDBrasilia;
    p.Contato.Telefone = configEmpresa("Empresa-Telefone1", filial);
    p.Contato.Email = configEmpresa("Geral-EmailEmpresa", filial);
}

void preencherTomador(TNFSe& n, const RegistroGravadoNFSe& g, const QString& municipioPrestador)
{
    TDadosTomador& t = n.Tomador;
    t.AtualizaTomador = snNao;
    t.TomadorExterior = snNao;
    const QString documento = somenteDigitosNFSe(g.texto("TOMAD_CPF_CNPJ_T1C30"));
    const QString municipio = g.texto("TOMAD_COD_MUN_T1C37");
    // The digit count decides first: up to 10 digits, including none, is an unidentified person
    // and 11 is a CPF. Anything longer counts as a company, local when its municipality code
    // equals the branch's.
    t.Identificacao.Tipo = documento.size() <= 10 ? tpPFNaoIdentificada
        : documento.size() == 11                  ? tpPF
        : municipio == municipioPrestador         ? tpPJdoMunicipio
                                                  : tpPJforaMunicipio;
    t.Identificacao.CpfCnpj = documento;
    t.Identificacao.InscricaoMunicipal = somenteDigitosNFSe(g.texto("TOMAD_IM_T1C31"));
    t.Identificacao.InscricaoEstadual.clear();
    t.RazaoSocial = g.texto("TOMAD_RAZAO_T1C32");
    t.Endereco.TipoLogradouro = QStringLiteral("RUA");
    t.Endereco.Endereco = g.texto("TOMAD_ENDERECO_T1C33");
    t.Endereco.Numero = g.texto("TOMAD_NUMERO_T1C34");
    t.Endereco.Complemento = g.texto("TOMAD_COMPLEMENTO_T1C35");
    t.Endereco.Bairro = g.texto("TOMAD_BAIRRO_T1C36");
    t.Endereco.CodigoMunicipio = municipio;
    t.Endereco.UF = g.texto("TOMAD_UF_T1C39");
    t.Endereco.xMunicipio = nomeMunicipio(municipio);
    t.Endereco.CodigoPais = kPaisBrasil;
    t.Endereco.CEP = somenteDigitosNFSe(g.texto("TOMAD_CEP_T1C38"));
    t.Endereco.xPais = QStringLiteral("BRASIL");
    t.Contato.DDD = kDDDBrasilia;
    t.Contato.Telefone = somenteDigitosNFSe(g.texto("TOMAD_FONE_T1C41"));
    t.Contato.Email = g.texto("TOMAD_EMAIL_T1C42");
}

} // namespace

// Without a component or a positive key it shows a message and returns, leaving the component as
// it was. Errors from the numbering are thrown instead, also before the old notes are cleared.
void NFSe::AlimentarNFSe(TDfxNFSeX* componente, int chave, RegistroNFSe* tela)
{
    if (!componente) {
        ExibeMsg(QStringLiteral("Componente não configurado."), kTituloEnvio, MsgErro);
        return;
    }
    if (chave <= 0) {
        ExibeMsg(QStringLiteral("Chave Tabela não informada."), kTituloEnvio, MsgErro);
        return;
    }
    const RegistroGravadoNFSe g(chave);
    const QString filial = g.texto("FILIAL");
    const AmbienteNFSe ambiente = Ambiente_NFSe(filial);
    const QString serie = g.texto("SERIE_T1C6");
    // g was read before this call, so its NR_RPS_T1C3 may be out of date; use the returned number
    // from here on.
    const int numero = numeroRps(filial, serie, Letra_Ambiente(ambiente), chave, tela);

    // The handling of the answer looks only at the first note, so the list must hold nothing but
    // this document's.
    componente->Notas().Clear();
    TNFSe& n = componente->Notas().New().NFSe();
    n.verAplic = versaoPrograma().sVersaoSistema;
    n.Numero = QString::number(numero);
    n.IdentificacaoRps.Numero = QString::number(numero);
    n.IdentificacaoRps.Serie = serie;
    n.IdentificacaoRps.Tipo = trRPS;
    n.SeriePrestacao = QStringLiteral("1");
    n.NumeroLote = QStringLiteral("1");
    n.DataEmissao = g.data("DATA_RPS_T1C2");
    n.DataEmissaoRps = n.DataEmissao;
    n.Competencia = g.data("DATA_COMPETENCIA_T1C57");
    n.NaturezaOperacao = no1;
    n.StatusRps = srNormal;
    n.OutrasInformacoes.clear();
    n.IncentivadorCultural = snNao;
    const bool producao = ambiente == AmbienteNFSe::Producao;
    n.Producao = producao ? snSim : snNao;
    // Without an open screen both regime fields keep what the new note came with. The range check
    // comes before the enum cast, so 0 or an index past the last choice also leaves the regime
    // unset here.
    if (tela) {
        if (tela->regimeEspecialTributacao > 0 && tela->regimeEspecialTributacao <= int(retMicroempresarioEmpresaPP))
            n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao(tela->regimeEspecialTributacao);
        n.OptanteSimplesNacional = tela->optanteSimplesNacional ? snSim : snNao;
    }

    const QString tecnico = g.texto("SERV_TEC_T1C54");
    QString informacoes;
    // Also fills informacoes with the partner's text, which has to come before the stored
    // complementary information added at the end.
    preencherValores(n, g, tecnico, informacoes);

    const QString municipio = configEmpresa("Empresa-Cidade-Codigo", filial);
    n.Servico.ItemListaServico = g.texto("SERV_ITEM_LC_T1C16");
    n.Servico.CodigoNbs = g.texto("SERV_NBS_T1C46");
    // comparaNota passes the stored description through the same function to recognise the
    // returned note, so a change in how it is prepared here must be made there too.
    n.Servico.Discriminacao = discriminacaoNFSe(g.texto("SERV_DESCRICAO_T1C10"), producao);
    n.Servico.CodigoTributacaoMunicipio = g.texto("SERV_ATIVIDADE_MUN_T1C17");
    n.Servico.CodigoCnae = g.texto("SERV_CNAE_T1C15");
    n.Servico.CodigoMunicipio = municipio;
    n.Servico.ExigibilidadeISS = exiExigivel;
    n.Servico.CodigoPais = kPaisBrasil;
    n.Servico.MunicipioIncidencia = municipio.toInt();

    preencherPrestador(n, g, filial, municipio);
    preencherTomador(n, g, municipio);

    // The line break is added only after a partner's text, so ordinary documents do not begin with
    // an empty line.
    if (!informacoes.isEmpty())
        informacoes += QStringLiteral("\r\n");
    informacoes += g.texto("SERV_INF_CPL_T1C55");
    n.SetInformacoesComplementares(informacoes);
}

} // namespace pellurix::nfse
