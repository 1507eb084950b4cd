#pragma once

#include "nfe/emission/ConjuntosNF.h"
#include "nfe/emission/PartilhaICMS.h"
#include "shared/core/Decimal.h"

#include <QHash>
#include <QString>
#include <optional>
#include <utility>

namespace pellurix::dfe::nfe {
class TDfxNFe;
class TNFe;
} // namespace pellurix::dfe::nfe

// The state of one filling, shared by the routines of the groups (header, items, taxes, closing groups).
namespace pellurix::nfe {

class HospedeEmissaoNFe;

struct PreenchimentoNF {
    PreenchimentoNF(HospedeEmissaoNFe& h, dfe::nfe::TDfxNFe& c, ConjuntosNF& conj);

    HospedeEmissaoNFe& hospede;
    dfe::nfe::TDfxNFe& componente;
    ConjuntosNF& conjuntos;
    dfe::nfe::TNFe& nfe() const;

    qint64 chave = 0;
    int filialNF = 0;
    QString ambiente; // "1" production, "2" homologation
    int itensServico = 0;
    int itensMercadoria = 0;
    QString observacoesLegais;
    bool empresaDadosImportacao = false; // the company whose items carry import data

    Decimal residuoCabecalho;
    Decimal somaLiquidaItens; // VALOR_TOTAL_COM_DESCONTO
    Decimal somaBrutaMercadorias;
    Decimal somaArredMercadorias;
    Decimal valorMercadoriaItem;
    Decimal somaValorMercadorias;
    Decimal descontoItem;
    Decimal somaDescontos;
    Decimal somaRateioFrete, somaRateioOutras;
    Decimal somaVProd;
    Decimal somaBC, somaICMS, somaDeson;
    Decimal somaFCP, somaFCPST;
    Decimal somaIPI, somaII, somaPIS, somaCOFINS;
    Decimal bcPISReduzida, bcCOFINSReduzida;
    Decimal servicoValor, servicoDesconto, servicoISS;
    PartilhaICMS partilha;

    // Each item row's share, in cents, of the NF's freight, insurance and other expenses and of its
    // substitution base and value (over the items whose ICMS group carries them), by the items' values: they add
    // up to the NF's values exactly, as the closing page counted them.
    QList<Decimal> fretes, seguros, outras, basesST, valoresST;
    int linhaItem = -1; // the item row being filled, in the NF's rows
    // The settings every item's taxes ask, read once before the items.
    bool simplesSemDifal = false; // NFE_SIMPLES_SEM_DIFAL on a Simples issuer
    bool arredondaICMS = false; // NFE_ARRED_TRUNC_ICMS "A"
    bool truncaIPI = false; // NFE_ARRED_TRUNC_IPI "T"

    // The item being filled.
    QString cstItem, csosnItem, cfopItem; // CFOP digits
    Decimal stItem; // its ICMS-ST share
    // Fuel answers kept from one fuel item to the next.
    QString descANP, pGLP, pGNn, vPart;

    // Settings read once per filling (logged branch unless said).
    QString produtoServicoGarcom; // PEDIDO-COD_PROD_REF_SERVICO_GARCON
    bool nuncaEnviarCodBarras = false; // NFE_NUNCA_ENVIAR_COD_BARRAS
    QString finalidade() const; // VEN_NF.FINALIDADE trimmed
    bool devolucao() const { return finalidade() == QLatin1String("4"); }
    bool itemServico(const LinhaNF& item) const; // 5933/6933 other than the waiter's charge

    // What the items ask again and again, read once per filling: a setting of the logged branch (silent), the
    // product's register row (all the NF's products in one statement), its tax row of the NF's branch, the
    // nature of a CFOP, the FCP of a state, whether the NF complements IPI.
    QString config(const QString& chave) const;
    const LinhaNF& produto(const QString& codigo) const;
    const LinhaNF& produtoTributos(const QString& codigo) const;
    const LinhaNF& natureza(const QString& cfop) const;
    std::optional<Decimal> fcpEstado(const QString& uf) const; // none: the state has no fund
    bool complementoIPI() const;
    bool naturezaNova() const; // the NF's date uses NAT_OPERACAO_NOVA
    // Busca_Aliquotas_ICMS_Interestaduais between the issuer's and the recipient's states.
    void aliquotasInterestaduais(
        const QString& origem, const QString& destino, Decimal& interna, Decimal& interestadual) const;
    // The state's internal rate: the interstate table's row of the state to itself, else the rate the NF's branch
    // recorded for that state's non-contributors on the ICMS-rate register; a state with neither refuses the note,
    // naming both (its law fixes the rate, and a note taxed at 0 % in its place would be authorised and paid wrong).
    Decimal aliquotaInternaExigida(const QString& uf) const;
    LinhaNF produtoDI(const QString& codigo) const; // its PRODUTO_DI row; empty without one

private:
    mutable QHash<QString, QString> m_configs;
    mutable QHash<QString, LinhaNF> m_produtos, m_tributos, m_naturezas;
    mutable bool m_produtosLidos = false;
    mutable QHash<QString, std::optional<Decimal>> m_fcp;
    mutable int m_complementoIPI = -1, m_naturezaNova = -1;
    mutable QString m_finalidade;
    mutable bool m_finalidadeLida = false;
    mutable QHash<QString, std::pair<Decimal, Decimal>> m_aliquotas; // "origem|destino"
    mutable QHash<QString, Decimal> m_internasDaFilial; // ALIQ_ICMS.ALIQUOTA_NAO_CONTRIB by state
    mutable QHash<QString, LinhaNF> m_dis;
};

// The Dfx conversions of a code: an unknown code gives the first value of the list.
template <typename F> auto Converte(F conversao, const QString& codigo)
{
    bool ok = false;
    return conversao(ok, codigo);
}

// Config of the NF's branch (CONFIG row of that SECAO_CAMPO and branch); empty when missing.
QString ConfigNF(const PreenchimentoNF& p, const QString& chave);
// Half away from zero at two places ("##0.00" read back).
Decimal R2(const Decimal& v);
QString Digitos(const QString& texto);
// The digits of a CFOP text ("5,102" -> "5102").
QString DigitosCFOP(const QString& cfop);
// The integer of a text; raises Erro (a conversion error the filling reports) when it is none.
int InteiroExigido(const QString& texto, const QString& campo);

// The group routines, in the order the filling calls them.
bool Alimenta_Identificacao(PreenchimentoNF& p);
bool Alimenta_Emitente(PreenchimentoNF& p);
bool Alimenta_Destinatario(PreenchimentoNF& p);
void Alimenta_Itens(PreenchimentoNF& p);
void Alimenta_Impostos_Item(PreenchimentoNF& p, int indice, const LinhaNF& item);
void Alimenta_InfAdicionais_Item(PreenchimentoNF& p, int indice, const LinhaNF& item);
void Alimenta_Totais(PreenchimentoNF& p);
void Alimenta_Transporte(PreenchimentoNF& p);
void Alimenta_InfAdicionais(PreenchimentoNF& p);
void Alimenta_Cobranca(PreenchimentoNF& p);
void Alimenta_Exportacao(PreenchimentoNF& p);
void Alimenta_Pagamentos(PreenchimentoNF& p);
void Alimenta_Responsavel_Tecnico(PreenchimentoNF& p);

// Small routines of the taxes.
bool Incide_FCP_NF(const PreenchimentoNF& p, const QString& cfop, const QString& produto);
QString Operacao_Para_tpNF(const QString& operacao);
// The ICMS credit transfer of a housing voucher (adjustment NF, transfer nature, CFOP 5601/5602/6949).
bool Transferencia_Credito_ICMS(const PreenchimentoNF& p, const QString& cfop);
// Soma_IPI_Devolvido: the items' vIPIDevol.
Decimal Soma_IPI_Devolvido(const PreenchimentoNF& p);

} // namespace pellurix::nfe
