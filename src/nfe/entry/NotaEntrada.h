#pragma once

#include "nfe/entry/PoliticaFamiliaNF.h"
#include "shared/core/Decimal.h"
#include "shared/fiscal/NaturezasOperacao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The NF-e being typed on the entry screen: its pages, header, wizard answers, items and payment plans.
// Every rule of the screen is an operation on this record, so the screen only binds controls to it.
namespace pellurix::nfe {

class VigiaNumeroNF;

// Pages of the screen: 0..4 the wizard steps, 5 header and recipient, 6 items, 7 closing, 8 sending,
// 9 the hidden page of controls kept for their values.
enum PaginaNF : int {
    PaginaPasso1 = 0,
    PaginaPasso2 = 1,
    PaginaPasso3 = 2,
    PaginaPasso4 = 3,
    PaginaPasso5 = 4,
    PaginaCabecalho = 5,
    PaginaItens = 6,
    PaginaFechamento = 7,
    PaginaEnvio = 8,
    PaginaObsoletos = 9,
};

// The step-1 button that is down.
enum class TipoNotaAssistente { Saida, Entrada, CFOP, Servicos };
// The step-2 button that is down.
enum class FinalidadeAssistente {
    Nenhuma,
    Normal,
    Devolucao,
    Transferencia,
    Remessa,
    Retorno,
    Lancamentos,
    Complementar,
    Ajuste,
    Outros,
    Mais,
    Servicos
};
// The step-3 button that is down.
enum class MotivoAssistente { Consumo, Revenda, Pular };

// One row of the items grid.
struct ItemNF {
    QString CODIGO;
    QString NOME;
    QString UNIDADE;
    Decimal QTDE;
    Decimal VALOR_UNITARIO;
    Decimal VALOR_TOTAL;
    QString SITUACAO_TRIB;
    QString CSOSN;
    QString CFOP_ITENS; // "5,102"
    QString CLASSIFIC_FISCAL;
    QString CST_IPI = QStringLiteral("XX");
    QString CST_PIS_COFINS;
    Decimal ALIQ_PIS;
    Decimal ALIQ_COFINS;
    Decimal ALIQUOTA_ICMS;
    Decimal REDUCAO_BASE_CALC_ICMS;
    Decimal ALIQUOTA_IPI;
    Decimal ALIQUOTA_FCP;
    Decimal ALIQUOTA_FCP_ST;
    Decimal VR_FCP;
    Decimal BASE_CALC_ICMS;
    Decimal VR_BC_PIS_Q07;
    Decimal VR_BC_COFINS_S08;
    Decimal VALOR_TOTAL_COM_DESCONTO;
    QString NCM;
    QString CODIGO_BARRA;
    QString BENEFICIO_FISC;
    QString CSOSN_CST_ORIGEM = QStringLiteral("0");
    QString INFO_COMPLE;
    int ORDEM = 0;
    // The item's tax values as the item step computed them; the save recomputes the discount, PIS and
    // COFINS before storing them.
    Decimal VR_ICMS;
    Decimal VR_IPI;
    Decimal DESCONTO_I17;
    Decimal VR_PIS_Q09;
    Decimal VR_COFINS_S11;
    // A service of a service order (its code from the service register): kept even though no product has it.
    bool deServico = false;
};

// One payment-plan row.
struct PlanoNF {
    int CodigoPlano = 0;
    QString NomePlano;
    QDate Vencimento;
    Decimal Valor;
};

// Header and recipient fields (page 5) that the rules read and write.
struct CabecalhoNF {
    int filialEmitente = 1;
    QString numeroNF; // C_NrNF
    QString legendaNumero; // Nr_NF_Atual
    QString modoEdicao; // "INCLUINDO", "ALTERANDO", "CLONANDO"
    int operacaoIndice = 1; // CB_Operacao: 0 "Entrada", 1 "Saída", -1 none
    int finalidadeIndice = 0; // CB_Finalidade_NFe: 0 "1-Normal", 1 "2-Complementar", 2 "3-de Ajuste", 3 "4-Devolução"
    QString crt; // first character of cb_CRT: "1", "2", "3"
    int indicePresenca = 1; // cbbIndPresenca
    int indiceIndicadorIE = 0; // CB_Indicador_IE
    int indiceMotivo = -1; // cbMotivo
    QStringList naturezas; // items of CB_Natureza_Operacao ("003 - Venda de mercadoria")
    int indiceNatureza = -1;
    QString ufDestinatario; // CB_UF_Destinatario_Remente
    QString codigoCliente;
    QString nomeCliente;
    QString cnpjCpf;
    QString inscEstRg;
    QString estado; // C_Estado
    bool isentoIE = false; // cbIsentoIE
    QString endereco; // C_EnderecoCli
    QString numero; // C_Numero
    QString complemento; // C_COMPLEMENTO
    QString bairro; // C_BairroCli
    QString cidade; // C_CidadeCli
    QString codigoCidade; // C_Cod_Cidade
    QString cep; // C_CEPcli
    QString fone; // C_FoneFaxCli
    QString email1;
    QString email2;
    QString codigoPais = QStringLiteral("1058");
    QString chaveDevolucao; // edDevChave
    QString transportadora; // C_Transportadora
    QString transportadoraNome;
    QString placa;
    QString chaveReferenciada;
    bool chaveReferenciadaVisivel = false;
    bool chaveReferenciadaHabilitada = false;
    QDate dataEmissao;
    QDate dataSaida;
    QStringList listaCstIpi; // CB_CST_IPI_Item
    QStringList outrasFuncoes; // CB_OutrasFuncoes
    QString horaSaida; // C_HoraSaida
    QString nrECFReferenciado; // C_Nr_ECF_Referenciado
    QString nrCOOReferenciado; // C_Nr_COO_Referenciado
    QString numeroCheques; // C_NumeroCheques
    QString pedidoCompra; // edPedCompra
    QString textoFilialEmitente; // C_FilialEmitente ("001 - MATRIZ"); empty: filialEmitente as it is
};

// Substitution values of the closing page and the MVA group.
struct SubstituicaoNF {
    bool mvaVisivel = false;
    Decimal mva;
    Decimal frete;
    Decimal seguro;
    Decimal despesas;
    Decimal ipi;
    Decimal baseST; // C_BaseCalcICMSsub (and edMvaBC)
    Decimal valorST; // C_IcmsSubst (and edMvaIcmsSt)
    Decimal fcpST; // C_Fcp_St
};

// The totals of the closing page (freight, insurance, expenses, ST and IPI are in SubstituicaoNF).
struct TotaisNF {
    int indicePagadorFrete = 0; // cbTipoFrete: 1 "1-Por conta do Destinatário (FOB);" enables the freight
    bool freteHabilitado = false;
    Decimal descPerc; // C_DescPerc
    Decimal descVr; // C_DescVr
    Decimal subTotal; // C_SubTotal
    Decimal totalLiq; // C_TotalLiq
    bool totalLiqHabilitado = false;
    Decimal vrRecebido; // C_VrRecebido
    Decimal troco; // C_Troco
    Decimal baseISS; // C_ValorBaseISS
    Decimal aliquotaISS; // C_AliquotaISS
    Decimal valorISS; // C_ValorISS
    Decimal retTec; // edRetTec
    Decimal retINSS; // edRetINSS
    Decimal retISS; // edRetISS
    Decimal valorTotRet; // edValorTotRet
    Decimal valorLiqRet; // edValorLiqRet
    Decimal pesoBruto; // C_PesoBruto
    Decimal pesoLiquido; // C_PesoLiquido
    Decimal aliquotaFrete; // C_AliquotaFrete
    Decimal aliquotaSeguro; // C_AliquotaSeguro
    Decimal aliquotaDespesas; // C_AliqDespAcess
    Decimal aliquotaIRRF; // C_AliqIRRF
    Decimal qtdeVolumes; // C_Qtde
    QString especieVolumes; // C_EspecieVolumes
    QString marcaVolumes; // C_MarcaVol
    QString numeroVolumes; // C_NumeroVol
    Decimal baseCalcICMS; // C_BaseCalc_ICMS
    Decimal vrTotPIS; // C_Vr_Tot_PIS
    Decimal vrTotCOFINS; // C_Vr_Tot_COFINS
    bool imprimePlaca = false; // cbImpPlaca
    QStringList obs = QStringList(7, QString()); // C_Obs1 .. C_OBS7
    QString infoComplementar; // memoInfo
};

// One row of the billing list (Cds_Faturamento) the save fills with the receivables it generated.
struct FaturaNF {
    QString Numero_Duplic;
    Decimal Valor;
    QDate Data_Vencimento;
    QString Parcela;
};

// What the wizard's buttons show.
struct BotoesAssistente {
    TipoNotaAssistente tipo = TipoNotaAssistente::Saida;
    FinalidadeAssistente finalidade = FinalidadeAssistente::Normal;
    MotivoAssistente motivo = MotivoAssistente::Consumo;
    int presenca = 1; // btIndPres1..6
    int indicadorIE = 1; // btIndIE1..3
    QString edCFOP; // CFOP of the start-by-CFOP step
    QString edCFOPSug;
    QString codigoAssistente; // lbCSOSN/edCSOSN of the start-by-CFOP step: "CST: 060" or a CSOSN
};

// The item being typed in the editor of the items page (C_Codigo_Item and its tax fields).
struct EditorItemNF {
    QString codigo; // C_Codigo_Item
    QString nome; // the product's name shown in LB_MensagemGeral
    QString quantidade; // C_Quantidade_Item as typed
    QString valorUnitario; // C_Valor_Unitario_Item as typed
    QString cfop; // C_CFOP_Item ("5,102")
    QString cst; // C_CST_Item: origin digit + CST
    QString csosn; // edtCSOSN
    QString origem = QStringLiteral("0"); // cbOrigem's first character
    QString beneficio; // edCodBenefFiscal
    QString cstPisCofins; // C_CST_PisCofins
    Decimal aliqPis; // C_Aliquota_Pis
    Decimal aliqCofins; // C_Aliquota_Cofins
    Decimal bcPis; // C_Vr_BC_Pis (0: not informed)
    Decimal bcCofins; // C_Vr_BC_Cofins
    QString aliquotaICMS; // C_Aliquota_ICMS_Item as typed
    Decimal reducao; // C_ReducaoBC_Percent_ou_Vr
    Decimal baseICMS; // C_baseCalcICMS (0: not informed)
    Decimal aliquotaFCP; // C_Aliq_FCP
    Decimal aliquotaIPI; // C_Aliquota_IPI_Item
    QString cstIPI = QStringLiteral("XX"); // CB_CST_IPI_Item's code
    QString ncm; // C_NCM
    QString codigoBarra; // C_Codigo_Barra
    QString infoComplementar; // mmoInfComp
    QString modoMensagemCST = QStringLiteral("COM_MSG");
    bool cstAlterado = false; // FCST_CSOSN_Alterado
};

// The wizard's floating panels and the marks they leave on the screen.
struct PaineisAssistenteNF {
    int tagDestino = 0; // pnDestino: 1 inside the state, 2 another state, 3 abroad, 0 not set
    int tagSugestao = 0; // pnCFOPSugerido: 1 after OK, -1 after a cancel that left the destination unset
    bool inicioPorCFOP = false; // the Tag 3 of pnGuia1
    int operacaoAntesCFOP = 1; // the Tag of btnCFOP: 1 exit, 2 entry
    QString descricaoCFOP; // lbDescCFOP: the nature of the start-by-CFOP's CFOP
    QString csosnEscolhido; // edCSOSN
    bool painelAberto = false; // a floating panel holds the screen (pcNFe and the step buttons disabled)
    bool painelCFOP = false; // pnCFOP (start by CFOP) shown
    bool painelDestino = false; // pnDestino shown
    bool painelSugestao = false; // pnCFOPSugerido shown
    bool painelOperacao = false; // pnOperacao (CST/CSOSN choice) shown
    bool devolucaoVisivel = false; // pnDevolucao
    QString devolucaoCompra; // edDevChaveTabela
    QString devolucaoFornecedor; // edDevCodDest
    QString devolucaoArquivo; // edDevPathXML
    bool naturezaConfirmada = false; // the Tag of pnNaturezaOperacao
    bool itensValidadosNatOper = false; // FItensValidadosNatOper
    QString assinaturaItensValidados; // the items as they were when that check ended
    QString campoFoco; // the control a refusing check hands the focus to ("C_CNPJ_CPF")
    bool totaisBloqueados = false; // a differentiated PIS/COFINS base locks the closing's amounts
    Decimal calculadoraBase; // edCalcAlqICMS_BC
    Decimal calculadoraValor; // edCalcAlqICMS_VALOR
    bool calculadoraTotais = false; // rgCalcAliqICMS on "Valores Totais da NF"
};

struct NotaEntrada {
    int pagina = PaginaCabecalho;
    int tagPagina = 2; // Tag of pcNFe: the wizard page to go back to
    bool trocaAbaPermitida = false; // bTrocaAbaPermitida
    CabecalhoNF cab;
    TWizardNF wizard;
    BotoesAssistente botoes;
    QList<ItemNF> itens;
    QList<PlanoNF> planos;
    SubstituicaoNF st;
    TotaisNF totais;
    Decimal descontoNF; // TotDescontoNF of the closing
    Decimal totalProdutos; // C_TotalProd
    Decimal vrICMS_NF; // dVrICMS_NF

    QString sModoEdicaoItem = QStringLiteral("NAVEGANDO");
    QString sCodigoItemEmEdicao;
    int iRegistroItemEmEdicao = 0;
    bool bDestinatarioSemIE = false;
    int iFinalidadeAtual = 0;
    bool bFinalidadeAlterada = false;
    bool bRecuperandoPedido = false;
    int iCodigoVendedorNF = 0;
    bool bAssistenteCarregado = false;
    bool bDocumentoRecuperado = false;
    bool bClonandoNF = false;
    bool bPlanoBloqueado = false;
    bool bPlanoAlterado = false;
    bool bOcupado = false;
    bool bItemCfopDevolucao = false;
    int tagMotivo = 0; // Tag of pnMotivo
    int iIndiceNaturezaSalvo = -1;
    bool pedidoRecuperadoVisivel = false;
    QString pedidoRecuperado;
    bool aliquotaICMSAberta = false; // "Aberto" on Btn_Deixar_Aliq_ICMS_Livre_Para_FORA
    bool chaveClonadaVisivel = false; // lbChaveDev "Chave Clonada - trocar se for uma nova NF"
    QString sNrCupomFiscalRecuperado; // the fiscal coupon taken over into this NF

    // Where the NF came from and what its save left.
    qint64 iChaveTabelaOrigemNF = 0; // the NF being altered, or the order/coupon taken over; 0 otherwise
    qint64 iChavePedidoRecuperadoNF = 0; // VEN_NF.PEDIDO_RECUPERADO of the NF loaded for alteration
    QList<qint64> pedidosSelecionados; // _aPedSelec_Chave: the orders taken over together
    qint64 chaveVendaNFe = 0; // _iChaveVenda_NFe: the key the save stored the NF under
    bool bEmitirNFe = false; // the user chose to send after the save
    QList<FaturaNF> faturamento; // Cds_Faturamento
    EditorItemNF editor;
    PaineisAssistenteNF paineis;
    VigiaNumeroNF* vigiaNumero = nullptr; // the screen's watchdog of the number search, when it has one
    PoliticaFamiliaNF politica; // the screen family's texts and rules (its services give it)
};

// The form's settings: a missing key reads empty, without a notice.
QString Config_NF(const QString& chave);
QString Config_NF_Filial(const QString& chave, const QString& filial);

// The texts of the operation and purpose combos.
QString Texto_Operacao(int indice);
QString Texto_Finalidade_NFe(int indice);
// The issuing branch's state (CONFIG Empresa-UF of the branch).
QString UF_Empresa(const NotaEntrada& nota);
// What that state's clocks show now, whatever the workstation's zone: the day a new NF is dated by.
QDateTime Agora_Na_UF_Emitente(const NotaEntrada& nota);
// The regime from the form's CRT combo: true for "1" (CSOSN).
bool Regime_Simples(const NotaEntrada& nota);
// The regime of the company's configuration: CONFIG Nota_Fiscal_Eletronica_CRT = "1".
bool Config_CRT_Simples();

// Page changes made by code: the permission set around the change (a tab click never changes the page).
void Muda_Pagina(NotaEntrada& nota, int pagina);
// A tab click: allowed only while the permission is set and never on steps 4 and 5.
bool Permite_Troca_Pagina(const NotaEntrada& nota);

} // namespace pellurix::nfe
