#pragma once

#include "shared/core/Decimal.h"

#include <QSqlQuery>
#include <QString>
#include <optional>

// A client's register as the order reads it into its client tab and into the client dialog: the CLIENTES row
// with the state registration of a company or the identity card of a person (INSC_EST_REGISTRO_GERAL), its
// texts as the fields show them (trimmed, upper case), and its billing or delivery address.
namespace pellurix {

struct EnderecoCadastroCliente {
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    QString cidade;
    QString estado;
    QString cep;
    QString codigoCidade; // the register's, whichever the address
};

class CadastroClientePedido {
public:
    // Nothing when no client has that code.
    static std::optional<CadastroClientePedido> ler(qint64 codigo);

    QString campo(const char* coluna) const;
    Decimal valor(const char* coluna) const;
    // The billing address, or the delivery one (its ENTR_ columns).
    EnderecoCadastroCliente endereco(bool cobranca) const;

private:
    explicit CadastroClientePedido(QSqlQuery linha);

    QSqlQuery m_linha;
};

} // namespace pellurix
