#pragma once

#include "dfe/core/modelo/ListaDfx.h"
#include "dfe/nfse/conversao/Enumeracoes.h"
#include "shared/core/Decimal.h"

#include <QDateTime>
#include <QString>

// The parts of an RPS/NFS-e: identifiers, people, addresses, the construction work and the
// cancellation. Members the system's layout does not read are carried for the other layouts.
namespace pellurix::dfe::nfse {

struct TInfID {
    QString ID; // the Id attribute of the declaration element
};

struct TIdentificacaoRps {
    QString Numero;
    QString Serie;
    TTipoRPS Tipo = trRPS;
};

struct TIdentificacaoNfse {
    QString Numero;
    QString CpfCnpj; // written as the Cnpj or Cpf of the ABRASF 2 group
    QString InscricaoMunicipal;
    QString CodigoMunicipio;
};

struct TIdentificacaoOrgaoGerador {
    QString CodigoMunicipio;
    QString Uf;
};

struct TValoresNfse {
    Decimal BaseCalculo;
    Decimal Aliquota;
    Decimal ValorIss;
    Decimal ValorLiquidoNfse;
};

struct TPedidoCancelamento {
    TInfID InfID;
    TIdentificacaoNfse IdentificacaoNfse;
    QString CodigoCancelamento;
};

struct TConfirmacaoCancelamento {
    TInfID InfID;
    TPedidoCancelamento Pedido;
    bool Sucesso = false;
    QDateTime DataHora;
};

// A person: a CNPJ when the digits are more than 11, else a CPF.
struct TIdentificacao {
    QString CpfCnpj;
    QString InscricaoMunicipal;
    QString InscricaoEstadual;
    QString CNPJ; // other layouts
    TTipoPessoa Tipo = tpPFNaoIdentificada;
    QString Nif; // foreign tax identifier
    TNaoNIF cNaoNIF = tnnNaoInformado;
    QString CAEPF;
};

struct TEndereco {
    QString EnderecoInformado; // other layouts
    QString TipoLogradouro;
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString TipoBairro; // other layouts
    QString Bairro;
    QString CodigoMunicipio; // "9999999" marks a foreign address
    QString UF; // "EX" for a foreign address
    QString CEP;
    QString xMunicipio;
    int CodigoPais = 0;
    QString xPais;
};

struct TContato {
    QString Telefone;
    QString Email;
    QString DDD;
    QString TipoTelefone;
};

struct TDadosPessoa {
    TIdentificacao Identificacao;
    TEndereco Endereco;
    TContato Contato;
};

struct TDadosPrestador {
    TIdentificacao Identificacao;
    QString RazaoSocial;
    QString NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
    int cUF = 0;
};

struct TDadosTomador {
    TIdentificacao Identificacao;
    QString RazaoSocial;
    TEndereco Endereco;
    TContato Contato;
    TnfseSimNao AtualizaTomador = snNao;
    TnfseSimNao TomadorExterior = snNao;
};

struct TDadosIntermediario {
    TIdentificacao Identificacao;
    QString RazaoSocial;
    TEndereco Endereco;
    TContato Contato;
    QString CodigoMunicipio;
};

struct TDadosConstrucaoCivil {
    QString CodigoObra; // empty: no construction work
    QString Art;
    QString inscImobFisc; // other layouts
    TEndereco Endereco;
};

struct TinfNFSe {
    QString ID;
    TDadosPessoa Emitente;
    TValoresNfse valores;
};

// Payment, transport, expenses and the like: other layouts.
struct TParcelasCollectionItem {
    QString Parcela;
    QDateTime DataVencimento;
    Decimal Valor;
};
using TParcelasCollection = TDfxObjectList<TParcelasCollectionItem>;

struct TCondicaoPagamento {
    QString Condicao;
    int QtdParcela = 0;
    TParcelasCollection Parcelas;
};

struct TDadosTransportadora {
    QString xNomeTrans;
    QString xCpfCnpjTrans;
    QString xInscEstTrans;
    QString xPlacaTrans;
    QString xEndTrans;
    int cMunTrans = 0;
    QString xMunTrans;
    QString xUFTrans;
    QString xPaisTrans;
    TTipoFrete vTipoFreteTrans = tfPrestador;
};

struct TDespesaCollectionItem {
    QString nItemDesp;
    QString xDesp;
    QDateTime dDesp;
    Decimal vDesp;
};
using TDespesaCollection = TDfxObjectList<TDespesaCollectionItem>;

struct TemailCollectionItem {
    QString emailCC;
};
using TemailCollection = TDfxObjectList<TemailCollectionItem>;

struct TQuartoCollectionItem {
    int CodigoInternoQuarto = 0;
    int QtdHospedes = 0;
    QDateTime CheckIn;
    int QtdDiarias = 0;
    Decimal ValorDiaria;
};
using TQuartoCollection = TDfxObjectList<TQuartoCollectionItem>;

struct TGenericosCollectionItem {
    QString Titulo;
    QString Descricao;
};
using TGenericosCollection = TDfxObjectList<TGenericosCollectionItem>;

struct TSubstituicao {
    QString chSubstda; // access key of the replaced NFS-e
    TcMotivo cMotivo = cm01;
    QString xMotivo;
};

} // namespace pellurix::dfe::nfse
