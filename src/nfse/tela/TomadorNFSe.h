#pragma once

#include <QString>
#include <optional>

// The taker (the client who receives the service) and the professional of an NFS-e, as the screen fills
// them from the registers.
namespace pellurix::nfse {

inline const QString kCpfCnpjNaoInformado = QStringLiteral("000.000.000-00");
inline const QString kNomeTomadorNaoInformado = QStringLiteral("TOMADOR NÃO INFORMADO");

struct TomadorTelaNFSe {
    QString codigo; // client code; "1" is the taker not informed
    QString nome;
    QString cpfCnpj;
    QString inscricaoMunicipal;
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    QString cep;
    QString codigoCidade;
    QString cidade;
    QString uf;
    QString fone;
    QString email;
};

// Where the taker not informed is placed: the company's municipality and postal code.
struct MunicipioEmpresa {
    QString codigo;
    QString nome;
    QString uf;
    QString cep;
};
TomadorTelaNFSe Tomador_Nao_Informado(const MunicipioEmpresa& empresa);

// The client's data as the taker, with the register's ISS withholding; nothing when there is no such client.
struct ClienteTomador {
    TomadorTelaNFSe tomador;
    bool issRetido = false;
};
std::optional<ClienteTomador> Le_Cliente_Tomador(int codigo);

// The client code registered with exactly that CPF/CNPJ text and its name; nothing when none.
struct ClientePorDocumento {
    int codigo = 0;
    QString nome;
};
std::optional<ClientePorDocumento> Cliente_Por_CPF_CNPJ(const QString& cpfCnpj);

// Whether an authorised NFS-e for that CPF/CNPJ had its ISS withheld (the taker withholds, as before).
bool Historico_ISS_Retido(const QString& cpfCnpj);

// Only digits and all of them zeros (11 or 14): no taker was identified.
bool CPF_CNPJ_Zerado(const QString& cpfCnpj);
// 14 digits not all zeros.
bool E_Pessoa_Juridica(const QString& cpfCnpj);

// The taker's postal code, CPF/CNPJ and telephone as their exit rules write them.
void Formata_Tomador(TomadorTelaNFSe& tomador);

// The municipality of an IBGE code: its name and state's abbreviation; nothing when unknown.
struct MunicipioTomador {
    QString nome;
    QString uf;
};
std::optional<MunicipioTomador> Municipio_Do_Codigo(const QString& codigo);

// The professional (technician) of an employee code: its name, or nothing (with the warning) when no
// technician has it.
std::optional<QString> Nome_Profissional(const QString& codigo);
// In beauty-salon mode a partner needs a municipal registration and a 14-digit MEI company number; false
// after the message when it lacks one.
bool Verifica_Profissional_Parceiro(const QString& codigo, bool salaoBeleza);

} // namespace pellurix::nfse
