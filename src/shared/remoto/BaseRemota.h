#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

// The web MySQL base of remote installations: one base serves many firms, every row carries the firm's
// client code (COD_NORVADESK). The routines of the remote mode talk to it only through this interface; the
// program installs the MySQL one (ConfigMySQL.Ini), tests may install their own.
namespace pellurix::remoto {

// One row of an answer, columns by their upper-case names.
struct LinhaRemota {
    std::vector<std::pair<QString, QVariant>> colunas;
    QVariant valor(const QString& coluna) const;
    QString texto(const QString& coluna) const { return valor(coluna).toString(); }
};
using LinhasRemotas = std::vector<LinhaRemota>;

class BaseRemota {
public:
    virtual ~BaseRemota() = default;
    // Opens the connection (a connected one stays); false with the driver's text in `erro`.
    virtual bool conectar(QString& erro) = 0;
    virtual bool conectado() const = 0;
    // Closes it; false with the driver's text.
    virtual bool desconectar(QString& erro) = 0;
    virtual bool iniciarTransacao(QString& erro) = 0;
    virtual bool confirmarTransacao(QString& erro) = 0;
    // Errors of a rollback are of no consequence (the connection may be gone).
    virtual void desfazerTransacao() = 0;
    // Statements with `?` placeholders; values are always bound.
    virtual bool executar(const QString& sql, const QVariantList& valores, QString& erro) = 0;
    virtual bool consultar(const QString& sql, const QVariantList& valores, LinhasRemotas& linhas, QString& erro) = 0;
};

// The installed base; the MySQL one of the installation's settings when none was installed.
BaseRemota& baseRemota();
// Installs a base (nullptr goes back to the MySQL one).
void definirBaseRemota(std::unique_ptr<BaseRemota> base);
// The base over the program's MySQL driver, on its own named connection, with ConfigMySQL.Ini's settings.
std::unique_ptr<BaseRemota> Base_Remota_MySQL(const QString& nomeConexao);

} // namespace pellurix::remoto
