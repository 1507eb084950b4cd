#pragma once

#include <QPointer>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <vector>

struct st_mysql_stmt;

namespace pellurix::mysql {

class DriverMySQL;

// How a column of an answer is read back.
struct CampoMySQL {
    int tipo = 0; // enum_field_types
    bool semSinal = false;
    bool binario = false; // bytes, not text
};

// One statement of a QSqlQuery on DriverMySQL. A prepared statement binds its values (never into the
// text); a plain one runs as it is. The rows of an answer are read at once (the web base's answers are a
// sale's few rows), so any query can move back and forth.
class ResultadoMySQL : public QSqlResult {
public:
    explicit ResultadoMySQL(DriverMySQL* driver);
    ~ResultadoMySQL() override;

protected:
    bool prepare(const QString& sql) override;
    bool exec() override;
    bool reset(const QString& sql) override;
    QVariant data(int campo) override;
    bool isNull(int campo) override;
    bool fetch(int linha) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    QVariant handle() const override;

private:
    void limpar();
    void liberarComando();
    bool falhou(const QString& contexto, QSqlError::ErrorType tipo);
    void descrever(const void* campos, unsigned int quantos); // MYSQL_FIELD array
    bool lerLinhasDoComando();
    QVariant converter(int campo, const char* dados, unsigned long tamanho) const;

    QPointer<DriverMySQL> m_driver;
    st_mysql_stmt* m_comando = nullptr;
    std::vector<CampoMySQL> m_campos;
    QSqlRecord m_registro;
    std::vector<std::vector<QVariant>> m_linhas;
    qint64 m_afetadas = -1;
    QVariant m_ultimoId;
};

} // namespace pellurix::mysql
